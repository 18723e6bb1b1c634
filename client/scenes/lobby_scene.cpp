// The "Lobby" scene: for now the local-match setup panel under the app's title.
#include "client/platform/engine.h"
#include "client/scenes/local_setup_panel.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

void RegisterLobbyScene() {
  Engine::RegisterScene("Lobby", [](Node& root) {
    ui::Background(root);
    ui::Label(&root, "Title", 40, 60, 640, 70, "LUDO", 64, ui::colors::kGold, HAlign::Center, true);
    ui::Label(&root, "Subtitle", 40, 130, 640, 44, "Local match \xC2\xB7 pass and play", 30, ui::colors::kMuted,
              HAlign::Center);
    BuildLocalSetupPanel(&root);
  });
}

}  // namespace ludo
