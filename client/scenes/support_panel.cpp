// Layout of the support query card.
#include "client/scenes/support_panel.h"

#include "client/lobby/support.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

// Builds the support card and gives the Support component its text field and send button. The card
// stays inactive until both are set, so the component first becomes active fully wired; keep new
// references before the final SetActive(true).
Node* BuildSupportPanel(Node* parent, float x, float y) {
  Node* card = ui::Panel(parent, "SupportPanel", x, y, 640, 330);
  card->SetActive(false);
  ui::Label(card, "SupportTitle", 40, 28, 560, 56, "Support", 40, ui::colors::kText, HAlign::Left, true);
  ui::Label(card, "SupportHint", 40, 84, 560, 40, "Tell us what went wrong.", 26, ui::colors::kMuted);
  auto* support = card->AddComponent<Support>();
  support->query = ui::TextField(card, "SupportQuery", 40, 136, 560, 80, "Your question");
  support->sendButton =
      ui::RoundButton(card, "SupportSend", 180, 232, 280, 76, "SEND", ui::colors::kGreen, ui::colors::kText);
  card->SetActive(true);
  return card;
}

}  // namespace ludo
