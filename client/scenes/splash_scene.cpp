// The start-up scene: the game's mark and title while the splash waits 3 seconds before "Login".
#include "client/lobby/splash.h"
#include "client/platform/engine.h"
#include "client/scenes/brand.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

// Registers the start-up scene, whose builder lays out the mark, the title and a progress bar and
// hands that bar to Splash. The builder itself neither moves the bar nor leaves the scene.
void RegisterSplashScene() {
  Engine::RegisterScene("Splash", [](Node& root) {
    ui::Background(root);
    Node* screen = AddNode(&root, "SplashScreen", 0, 0, kCanvasWidth, kCanvasHeight);
    // Kept hidden until progressBar is set, so that Splash does not become active without its bar.
    screen->SetActive(false);
    ui::BrandMark(screen, 200, 300, 320);
    ui::Label(screen, "Title", 60, 660, 600, 120, "LUDO", 112, ui::colors::kGold, HAlign::Center, true);
    ui::Label(screen, "Tagline", 60, 790, 600, 50, "Roll the dice \xC2\xB7 race your tokens home", 30,
              ui::colors::kMuted, HAlign::Center);
    Node* track = AddNode(screen, "ProgressTrack", 160, 1060, 400, 20);
    track->AddComponent<Image>(ui::colors::kField, paint::Shape::RoundedRect, 10);
    Node* fill = AddNode(track, "ProgressFill", 0, 0, 400, 20);
    auto* bar = fill->AddComponent<Image>(ui::colors::kGold, paint::Shape::RoundedRect, 10);
    // A filled image can show part of its width, so progress needs no resizing of the node.
    bar->fillMethod(FillMethod::Horizontal);
    ui::Label(screen, "Loading", 160, 1096, 400, 40, "Loading\xE2\x80\xA6", 26, ui::colors::kMuted, HAlign::Center);
    screen->AddComponent<Splash>()->progressBar = bar;
    screen->SetActive(true);
  });
}

}  // namespace ludo
