// The board drawn offscreen: names of any length stay inside their labels; the start, a capture and the result.
#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "client/board/board_layout.h"
#include "client/board/on_winner.h"
#include "client/platform/renderer.h"
#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;

class BoardRenderTest : public MainSceneTest {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    MainSceneTest::SetUpTestSuite();
  }
  void SetUp() override {
    std::string error;
    renderer_ = Renderer::CreateOffscreen(RendererOptions{}, error);
    ASSERT_TRUE(renderer_) << error;
  }
  // Draws the frame and keeps it as <LUDO_BOARD_SHOTS or the test folder>/<name>.png for a person to look at.
  void Shoot(const std::string& name) {
    renderer_->Render(engine());
    const char* folder = std::getenv("LUDO_BOARD_SHOTS");
    std::string error;
    const std::string path = std::string(folder ? folder : ::testing::TempDir().c_str()) + "/" + name + ".png";
    EXPECT_TRUE(renderer_->SaveScreenshot(path, error)) << error;
  }
  std::uint32_t Rgb(float x, float y) { return renderer_->PixelAt(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF; }
  static bool Reddish(std::uint32_t rgb) { return ((rgb >> 16) & 0xFF) > 150 && ((rgb >> 8) & 0xFF) < 110; }

  std::unique_ptr<Renderer> renderer_;
};

TEST_F(BoardRenderTest, NamesOfAnyLengthAndScriptStayInsideTheirLabels) {
  MatchSetup setup;
  setup.players = TotalPlayer::FOUR;
  setup.names = {std::string(10000, 'W'), "\xF0\x9F\x8E\xB2\xF0\x9F\x98\x80 Dice \xF0\x9F\x8E\x89",
                 "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85",
                 "tab\there\nnew line " + std::string(300, 'x')};
  StartMatch(setup);
  Frames(3);
  Shoot("board-long-names");
  for (Player* s : controller().fourplayers) {
    SCOPED_TRACE(ColorName(s->color_));
    Text* label = s->profile->usernameText;
    EXPECT_EQ(label->overflow(), TextOverflow::Ellipsis);
    const Rect box = label->node()->worldRect();
    EXPECT_FLOAT_EQ(box.w, kPanelNameWidth);
    // The few pixels between the label and its neighbours are the panel's own colour: nothing spilled.
    const std::uint32_t panel = 0x18204A;
    for (float y = box.y; y < box.y + box.h; y += 2) {
      EXPECT_EQ(Rgb(box.x - 3, y), panel) << "left of the name at y " << y;
      EXPECT_EQ(Rgb(box.x + box.w + 1, y), panel) << "right of the name at y " << y;
    }
  }
}

TEST_F(BoardRenderTest, TheStartAMidMatchCaptureAndTheResultLookLikeAGame) {
  MatchSetup setup;
  setup.players = TotalPlayer::FOUR;
  StartMatch(setup);
  Frames(20);
  Shoot("board-start");
  const Vec3 redToken = token(TC::RED, 0).node()->position();
  EXPECT_TRUE(Reddish(Rgb(redToken.x, redToken.y))) << std::hex << Rgb(redToken.x, redToken.y);

  // A six: the four tokens glow, bigger, waiting for a press.
  Roll(TC::RED, 6);
  Frames(5);
  Shoot("board-offered");
  for (Tokens* t : seat(TC::RED).tokens) {
    EXPECT_TRUE(t->tokenIndicator->activeInHierarchy());
    EXPECT_FLOAT_EQ(t->node()->localScale().x, 1.3f);
  }
  const Rect halo = token(TC::RED, 0).tokenIndicator->worldRect();
  const std::uint32_t ring = Rgb(halo.x + halo.w / 2, halo.y + halo.h * 0.06f);
  EXPECT_TRUE(((ring >> 16) & 0xFF) > 200 && (ring & 0xFF) < 120) << "no gold halo above the token: " << std::hex << ring;
  Click("RedToken3");
  RunFor(0.5);

  // Mid-match: tokens out everywhere, red lands on blue and green and sends both back.
  PlaceTokens(TC::RED, {18, 40, 57, 57});
  PlaceTokens(TC::BLUE, {8, 30, 0, 0});
  PlaceTokens(TC::GREEN, {47, 3, 53, 0});
  PlaceTokens(TC::YELLOW, {12, 1, 1, 0});  // two yellow tokens share their start square
  Roll(TC::RED, 3);
  Click("RedToken0");
  RunFor(0.6 + 1.0);  // the walk, then a second of the send-back
  ASSERT_TRUE(controller().MoveUnderway());
  Shoot("board-capture");
  Tokens& victim = token(TC::GREEN, 0);
  EXPECT_EQ(victim.node()->parent(), controller().moveParent);  // drawn above the board while it walks back
  const Vec3 at = victim.node()->position();
  const std::uint32_t rgb = Rgb(at.x, at.y - 3);
  EXPECT_GT((rgb >> 8) & 0xFF, 110u) << std::hex << rgb;  // green shows where the token is
  while (controller().MoveUnderway()) Frame();

  Find("Result")->GetComponent<OnWinner>()->players = controller().fourplayers;
  for (TC c : {TC::RED, TC::BLUE, TC::GREEN}) {
    Player& s = seat(c);
    s.isWinner(true);
    s.rank = static_cast<int>(c) + 1;
  }
  GameController::OnPlayerWin.Invoke("Cy", 3, TC::GREEN);
  Frames(12);
  Shoot("board-result");
  ASSERT_TRUE(Shown("WinPopup"));
  const Rect title = Find("Title")->worldRect();
  std::set<std::uint32_t> colours;
  for (float x = title.x; x < title.x + title.w; x += 3) colours.insert(Rgb(x, title.y + title.h / 2));
  EXPECT_GT(colours.size(), 3u) << "the result title is not drawn";
}

}  // namespace
}  // namespace ludo::testing
