// Layout of the local-match setup layer shared by the lobby and the login screen.
#include "client/scenes/local_setup_overlay.h"

#include "client/platform/engine.h"
#include "client/scenes/local_setup_panel.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

// Puts the setup panel on a hidden full-screen layer and leaves showing it to the caller.
Node* BuildLocalSetupOverlay(Node& root, std::function<void()> onClosed) {
  namespace colors = ui::colors;
  Node* overlay = AddNode(&root, "LocalSetupOverlay", 0, 0, kCanvasWidth, kCanvasHeight);
  overlay->SetActive(false);
  ui::Background(*overlay);
  ui::Label(overlay, "SetupTitle", 40, 96, 520, 80, "LOCAL MATCH", 52, colors::kGold, HAlign::Left, true);
  ui::RoundButton(overlay, "CloseSetupButton", 600, 96, 80, 80, "\xE2\x9C\x95", colors::kPanelEdge, colors::kText, 36)
      ->AddListener([overlay, onClosed = std::move(onClosed)] {
        // The layer is hidden before the callback runs, so a panel the callback opens, such as the
        // lobby's lost-connection panel, does not appear while the setup is still up.
        overlay->SetActive(false);
        if (onClosed) onClosed();
      });
  BuildLocalSetupPanel(overlay);
  return overlay;
}

}  // namespace ludo
