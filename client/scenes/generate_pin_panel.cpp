// Layout of the e-pin purchase panel: the net balance, the number of pins and the buy button.
#include "client/account/pin_screens.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

// Stacks two cards and then hands the balance text, the count field and the button to one
// GeneratePin component on the panel, which works through these three pointers.
void BuildGeneratePinPanel(Node* panel) {
  using namespace menu_ui;
  Node* balance = Card(panel, "PinBalanceCard", 24, 220, "Net balance");
  Text* net = Figure(balance, "NetIncomeText", 28, 84, kContentWidth - 56, "available for e-pins");
  // The first card ends at 24 + 220 = 244, so 268 keeps a gap of 24.
  Node* buy = Card(panel, "PinBuyCard", 268, 360, "Buy e-pins");
  Text* note = ui::Label(buy, "PinNote", 28, 70, kContentWidth - 56, 60,
                         "Pins are paid from your net balance and can activate an account.", 23, ui::colors::kMuted);
  // The sentence is too long for one line at this width; wrapping uses the label's height of 60.
  note->overflow(TextOverflow::Wrap);
  InputField* count = FormField(buy, "NoOfPinField", 28, 140, kContentWidth - 56, "Number of pins", "e.g. 2");
  Button* generate = ui::RoundButton(buy, "GeneratePinButton", 28, 260, kContentWidth - 56, 80, "Buy pins");
  auto* screen = panel->AddComponent<GeneratePin>();
  screen->netIncomeText = net;
  screen->noOfPinText = count;
  screen->generateButton = generate;
}

}  // namespace ludo
