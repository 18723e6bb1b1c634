// Layout of the activation panel: what activation is, a section on how payment works, and the button to the
// hosted order page.
#include "client/account/pin_screens.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

// Builds the panel's nodes first, then attaches two components and hands them the widgets they
// work with. ActivateScroll gets the header button and the payment section, ActivateID the proceed
// button. No click handler is set here.
void BuildActivatePanel(Node* panel) {
  using namespace menu_ui;
  Node* card = Card(panel, "ActivateCard", 24, 330, "Activate your account");
  Text* intro = ui::Label(card, "ActivateIntro", 28, 72, kContentWidth - 56, 120,
                          "An active account joins the team reports and earns level income from the entry fees "
                          "of your team.",
                          25, ui::colors::kText);
  intro->overflow(TextOverflow::Wrap);
  Button* proceed = ui::RoundButton(card, "ProceedButton", 28, 220, kContentWidth - 56, 84, "Proceed to payment");

  // The bytes E2 96 BE are U+25BE, a small down-pointing triangle, in UTF-8. The header ends at
  // 378 + 76 = 454, which leaves 12 units before the section at 466.
  Button* header = ui::RoundButton(panel, "PaymentSectionButton", kMargin, 378, kContentWidth, 76,
                                   "How payment works  \xE2\x96\xBE", ui::colors::kPanelEdge, ui::colors::kText, 28);
  Node* section = ui::Panel(panel, "PaymentSection", kMargin, 466, kContentWidth, 200);
  Text* steps = ui::Label(section, "PaymentSteps", 28, 20, kContentWidth - 56, 160,
                          "The order page opens in your browser. Once the payment is confirmed, the account is "
                          "activated and the activation is listed in the activation history.",
                          23, ui::colors::kMuted);
  steps->overflow(TextOverflow::Wrap);
  // The section starts hidden, so the panel opens with just its header showing.
  section->SetActive(false);
  auto* scroll = panel->AddComponent<ActivateScroll>();
  // Both pointers refer to nodes built above, so this has to follow their creation.
  scroll->layoutPanelButton = header;
  scroll->panel = section;

  auto* screen = panel->AddComponent<ActivateID>();
  screen->proceedButton = proceed;
}

}  // namespace ludo
