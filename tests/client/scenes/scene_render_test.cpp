// Draws every registered scene offscreen and checks that the picture is a real screen, not a blank one.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>

#include "client/platform/renderer.h"
#include "client/platform/texture.h"
#include "client/scenes/all_scenes.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Loads scenes into the fixture's engine, runs some frames and draws them with an offscreen
// renderer, then reads pixels or a saved screenshot back. The software driver hint and the scene
// registration are done once for the suite, before a renderer is created or a scene is loaded by
// name.
class SceneRenderTest : public testing::EngineFixture {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    RegisterAllScenes();
  }
};

TEST_F(SceneRenderTest, EverySceneDrawsAFullPicture) {
  std::string error;
  auto renderer = Renderer::CreateOffscreen(RendererOptions{}, error);
  ASSERT_TRUE(renderer) << error;
  auto names = Engine::SceneNames();
  ASSERT_FALSE(names.empty());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(engine().LoadSceneNow(name));
    Frames(10);
    renderer->Render(engine());
    // A grid of 80 rows by 45 columns, 3600 samples. The mask drops alpha, so only differing
    // colours count; a blank screen would give a single one.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < 1280; y += 16)
      for (int x = 0; x < 720; x += 16) colours.insert(renderer->PixelAt(x, y) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20u) << "the scene looks blank";
  }
}

TEST_F(SceneRenderTest, ScreenshotIsAPngOfThePortraitCanvas) {
  std::string error;
  auto renderer = Renderer::CreateOffscreen(RendererOptions{}, error);
  ASSERT_TRUE(renderer) << error;
  engine().LoadSceneNow(kFirstScene);
  Frames(3);
  renderer->Render(engine());
  std::string path = ::testing::TempDir() + "/scene-" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(renderer->SaveScreenshot(path, error)) << error;
  Texture t(1, 1);
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<std::uint8_t> bytes;
  // `c` is an int so that a 0xFF byte, 255, stays distinct from EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  ASSERT_TRUE(t.LoadImage(bytes));
  EXPECT_EQ(t.width(), 720);
  EXPECT_EQ(t.height(), 1280);
}

TEST_F(SceneRenderTest, MissingFontIsAClearError) {
  RendererOptions options;
  options.fontPath = "/nonexistent/font.ttf";
  std::string error;
  EXPECT_FALSE(Renderer::CreateOffscreen(options, error));
  // The message must name the path that failed, not just say that a font is missing.
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace ludo
