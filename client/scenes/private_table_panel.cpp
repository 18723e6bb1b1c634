// Layout of the private-table screen: the colour, the fee stepper and the create button; the code field and the
// join button; the warning pop-up of a refused creation or join.
#include "client/scenes/private_table_panel.h"

#include "client/core/player_local_preference.h"
#include "client/core/user_data.h"
#include "client/lobby/private_table.h"
#include "client/platform/engine.h"
#include "client/scenes/colour_choice.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// Lays out the private-table screen and wires its controls to the PrivateTable component.
// BuildPrivateTableOverlay creates the layer and the component first, because both panel builders
// store their buttons, labels and field in it. No press handlers are attached here; the component
// is only given the controls. The layer is built once and opened through ShowPrivateTableOverlay.
void BuildCreatePanel(Node* overlay, PrivateTable* screen) {
  Node* panel = ui::Panel(overlay, "CreatePrivatePanel", 40, 196, 640, 640);
  BuildColourChoice(panel, 28);
  ui::Label(panel, "PrivateEntryTitle", 40, 216, 560, 40, "Entry fee", 30, colors::kMuted);
  const lobby_ui::FeeStepper stepper = lobby_ui::BuildFeeStepper(panel, "Private", 268);
  screen->minusButton = stepper.minus;
  screen->currentEntryFreeText = stepper.amount;
  screen->plusButton = stepper.plus;
  Text* hint = ui::Label(panel, "CreatePrivateHint", 40, 384, 560, 96,
                         "A table for 4 players. Its code is shown at the table: share it with your friends.", 25,
                         colors::kMuted, HAlign::Center);
  hint->overflow(TextOverflow::Wrap);
  Button* create = ui::RoundButton(panel, "CreatePrivateTableButton", 40, 508, 560, 96, "CREATE TABLE", colors::kGold,
                                   colors::kDarkText, 40);
  create->targetGraphic(create->node()->GetComponent<Image>());  // greyed while the creation waits
  screen->createPrivateTableButton = create;
}

// Placed 24 units below the create panel, which ends at 196 + 640 = 836; a taller create panel
// means moving this one down.
void BuildJoinPanel(Node* overlay, PrivateTable* screen) {
  Node* panel = ui::Panel(overlay, "JoinPrivatePanel", 40, 860, 640, 300);
  ui::Label(panel, "JoinPrivateTitle", 40, 28, 560, 44, "Join a friend's table", 32, colors::kText, HAlign::Left,
            true);
  screen->joinField = ui::TextField(panel, "JoinCodeField", 40, 92, 560, 84, "Table code");
  screen->joinPrivateTableButton = ui::RoundButton(panel, "JoinPrivateTableButton", 40, 196, 560, 84, "JOIN",
                                                   colors::kGreen, colors::kText, 36);
}

}  // namespace

Node* BuildPrivateTableOverlay(Node& root) {
  Node* overlay = lobby_ui::ScreenOverlay(root, "PrivateTable", "PRIVATE TABLE");
  auto* screen = overlay->AddComponent<PrivateTable>();
  BuildCreatePanel(overlay, screen);
  BuildJoinPanel(overlay, screen);
  // Built after the panels so that the pop-up draws above them.
  screen->warningPopUp =
      lobby_ui::MessageModal(*overlay, "PrivateWarningPopUp", "Private table", screen->warningPopUpText);
  return overlay;
}

// The colour is announced again on each showing, since UserData::tokenColor is shared with the
// table screen and may have changed while this layer was hidden.
void ShowPrivateTableOverlay(Node* overlay) {
  overlay->SetActive(true);
  PlayerLocalPreference::OnTokenColorSelect(UserData::tokenColor);
}

}  // namespace ludo
