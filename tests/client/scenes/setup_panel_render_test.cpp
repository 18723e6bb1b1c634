// The local-match setup panel drawn offscreen: each seat's disc shows the colour that seat will play.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/common/palette.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/platform/renderer.h"
#include "client/scenes/all_scenes.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Clicks through the lobby to the local-match setup, picks blue and four players, draws the result
// offscreen and compares a pixel of each seat's disc with the expected colour. User folders and
// preferences are redirected for the test, so saved choices neither leak in nor out.
class SetupPanelRenderTest : public testing::EngineFixture {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    RegisterAllScenes();
  }
  SetupPanelRenderTest() {
    SetUserFoldersRoot(std::filesystem::path(::testing::TempDir()) /
                       ("setup_render_home_" + std::to_string(::getpid())));
    // Must follow SetUserFoldersRoot, or it would remove the configuration folder in force before.
    std::filesystem::remove_all(ConfigFolder());
    PreferenceStore::ResetDefault();
  }
  ~SetupPanelRenderTest() override {
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }
};

TEST_F(SetupPanelRenderTest, EachSeatsDiscIsPaintedInTheColourItWillPlay) {
  ASSERT_TRUE(engine().LoadSceneNow("Lobby"));
  Frame();
  Click("RetryLocalButton");  // no server here: the lost-connection panel offers the local match
  Click("Color_BLUE");
  Click("Players_4");
  Frames(3);
  std::string error;
  auto renderer = Renderer::CreateOffscreen(RendererOptions{}, error);
  ASSERT_TRUE(renderer) << error;
  renderer->Render(engine());
  using namespace ui::colors;
  // Indexed by seat minus one: with blue picked, seat 2 is the blue one.
  const Color wanted[] = {kRed, kBlue, kGreenToken, kYellow};
  for (int seat = 1; seat <= 4; ++seat) {
    const Rect disc = Find("SeatColour" + std::to_string(seat))->worldRect();
    // Left of the number, inside the disc.
    const std::uint32_t rgb = renderer->PixelAt(static_cast<int>(disc.x + 8), static_cast<int>(disc.y + disc.h / 2));
    const Color w = wanted[seat - 1];
    // Looks at the lowest byte only, hence the shifts by 16 and 8 for red and green. A channel may
    // be off by up to 11: 200 against 211 passes, against 212 fails.
    const auto near = [](std::uint32_t v, float c) {
      return std::abs(static_cast<int>(v & 0xFF) - Color::To8(c)) < 12;
    };
    EXPECT_TRUE(near(rgb >> 16, w.r) && near(rgb >> 8, w.g) && near(rgb, w.b))
        << "seat " << seat << " " << std::hex << rgb;
  }
  // The picture is saved only when this variable names a folder; ordinary runs write none.
  if (const char* folder = std::getenv("LUDO_SCENE_SHOTS")) {
    EXPECT_TRUE(renderer->SaveScreenshot(std::string(folder) + "/setup-panel.png", error)) << error;
  }
}

}  // namespace
}  // namespace ludo
