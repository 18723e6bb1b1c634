// The board drawn offscreen: names of any length stay inside their labels; the start, a capture and the result.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "client/board/board_art.h"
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
  // Draws the frame and keeps it as <LUDO_BOARD_SHOTS>/<name>.png for a person to look at; without the
  // variable in a folder of this process's own (other checkouts run these tests at the same time).
  void Shoot(const std::string& name) {
    renderer_->Render(engine());
    const char* folder = std::getenv("LUDO_BOARD_SHOTS");
    const std::filesystem::path where =
        folder ? std::filesystem::path(folder)
               : std::filesystem::path(::testing::TempDir()) / ("board_shots_" + std::to_string(::getpid()));
    std::filesystem::create_directories(where);
    std::string error;
    EXPECT_TRUE(renderer_->SaveScreenshot((where / (name + ".png")).string(), error)) << error;
  }
  std::uint32_t Rgb(float x, float y) {
    return renderer_->PixelAt(static_cast<int>(x), static_cast<int>(y)) & 0xFFFFFF;
  }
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

// Red's and yellow's panels are both on the left: the same text draws the same pixels in their name labels.
TEST_F(BoardRenderTest, NamesUseTheRoomOfTheirLabelAndChineseJapaneseOrHindiNamesDrawTheirOwnGlyphs) {
  MatchSetup setup;
  setup.players = TotalPlayer::FOUR;
  setup.names = {"Maximilian", "Bob", "Cy", "Maximiliam"};
  StartMatch(setup);
  const auto differingPixels = [this] {
    const Rect a = seat(TC::RED).profile->usernameText->node()->worldRect();
    const Rect b = seat(TC::YELLOW).profile->usernameText->node()->worldRect();
    renderer_->Render(engine());
    int differ = 0;
    for (float y = 0; y < a.h; ++y)
      for (float x = 0; x < a.w; ++x) differ += Rgb(a.x + x, a.y + y) != Rgb(b.x + x, b.y + y) ? 1 : 0;
    return differ;
  };
  // Cut after a fixed part of the label ("Maxi..."), both would look the same: the tenth letter shows.
  EXPECT_GT(differingPixels(), 10);
  seat(TC::RED).nickName("Maximilian");
  seat(TC::YELLOW).nickName("Maximilian");
  EXPECT_EQ(differingPixels(), 0);
  // Drawn as boxes, two names of three characters would look the same.
  seat(TC::RED).nickName("\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E");     // Chinese
  seat(TC::YELLOW).nickName("\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89");  // Japanese kana
  EXPECT_GT(differingPixels(), 40);
  // Nine code points each, a space the fourth.
  seat(TC::RED).nickName("रवि कुमार");
  seat(TC::YELLOW).nickName("राम शर्मा");
  EXPECT_GT(differingPixels(), 40);
  seat(TC::BLUE).nickName("\xE7\x94\xB0\xE4\xB8\xAD Kei \xE3\x81\x95\xE3\x82\x93");  // mixed scripts
  seat(TC::GREEN).nickName(
      "\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7"
      "\x8E\x8B");
  Frames(2);
  Shoot("board-cjk-names");
}

TEST_F(BoardRenderTest, AComputerSeatsDiceAreGreyAndTheClockWarnsInRed) {
  MatchSetup setup;
  setup.types = {PlayerType::COM, PlayerType::Player};
  StartMatch(setup);
  Frames(2);
  renderer_->Render(engine());
  const Rect die = seat(TC::RED).profile->diceButton->node()->worldRect();
  const std::uint32_t face = Rgb(die.x + die.w * 0.3f, die.y + die.h * 0.5f);
  const int r = (face >> 16) & 0xFF, g = (face >> 8) & 0xFF, b = face & 0xFF;
  EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 50) << "not grey: " << std::hex << face;
  ScriptRoll(5);  // every token in the yard: "NO MOVE", and the turn passes to the person
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 4));
  RunFor(22);  // 3 s left on the person's clock
  Shoot("board-computer-and-clock");
  const Rect warning = Find("GreenClockWarning")->worldRect();
  const std::uint32_t red = Rgb(warning.x + 8, warning.y + warning.h / 2);
  EXPECT_TRUE(((red >> 16) & 0xFF) > 180 && ((red >> 8) & 0xFF) < 90) << std::hex << red;
}

// WCAG's contrast ratio of two colours (1 for equal colours, 21 for black on white).
double Contrast(std::uint32_t a, std::uint32_t b) {
  const auto luminance = [](std::uint32_t rgb) {
    const auto channel = [](std::uint32_t v) {
      const double c = v / 255.0;
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(BoardRenderTest, TokensStandOutFromEverySquareTheirOwnColourIncludedAndInEveryStack) {
  MatchSetup setup;
  setup.players = TotalPlayer::FOUR;
  StartMatch(setup);
  PlaceTokens(TC::RED, {1, 54, 10, 10});     // its start square, its home column, two on a track square
  PlaceTokens(TC::BLUE, {57, 0, 0, 0});      // alone on its home triangle
  PlaceTokens(TC::GREEN, {57, 57, 57, 57});  // four at home
  PlaceTokens(TC::YELLOW, {1, 1, 53, 0});    // two on its own start square, one in its home column
  Frames(3);
  renderer_->Render(engine());
  const float cell = seat(TC::RED).wayPoints[0]->node()->size().x;
  struct Probe {
    Tokens* token;
    Vec3 centre;
    float radius;
  };
  std::vector<Probe> probes;
  for (Player* s : controller().fourplayers)
    for (Tokens* t : s->tokens)
      if (t->isOpen) {
        const Rect r = t->node()->worldRect();
        probes.push_back({t, {r.x + r.w / 2, r.y + r.h / 2, 0}, r.w * board_art::kTokenEdge});
      }
  std::vector<std::vector<std::uint32_t>> withTokens;
  constexpr int kPoints = 12;
  // Points on each token's rim, just inside its edge; the ones a token beside it covers are left out.
  const auto points = [&](const Probe& p, std::size_t self) {
    std::vector<Vec2> out;
    for (int i = 0; i < kPoints; ++i) {
      const float a = 6.2831853f * i / kPoints;
      const Vec2 at{p.centre.x + std::cos(a) * p.radius * 0.85f, p.centre.y + std::sin(a) * p.radius * 0.85f};
      bool covered = false;
      for (std::size_t o = 0; o < probes.size(); ++o)
        if (o != self && probes[o].token->node()->parent() == p.token->node()->parent() &&
            std::hypot(at.x - probes[o].centre.x, at.y - probes[o].centre.y) < probes[o].radius + 2)
          covered = true;
      if (!covered) out.push_back(at);
    }
    return out;
  };
  for (std::size_t i = 0; i < probes.size(); ++i) {
    std::vector<std::uint32_t> rgb;
    for (Vec2 at : points(probes[i], i)) rgb.push_back(Rgb(at.x, at.y));
    withTokens.push_back(rgb);
  }
  for (const Probe& p : probes) p.token->node()->SetActive(false);
  renderer_->Render(engine());
  for (std::size_t i = 0; i < probes.size(); ++i) {
    const Tokens& t = *probes[i].token;
    SCOPED_TRACE(std::string(ColorName(t.player->color_)) + " token " + std::to_string(t.tokenValue) + " on " +
                 std::to_string(t.currentIndex));
    // Big enough to read: no token shrinks below 70 % of a square.
    EXPECT_GE(t.node()->size().x, 0.7f * cell - 0.01f);
    const std::vector<Vec2> at = points(probes[i], i);
    ASSERT_GE(at.size(), 4u);
    int plain = 0;
    for (std::size_t k = 0; k < at.size(); ++k) plain += Contrast(withTokens[i][k], Rgb(at[k].x, at[k].y)) >= 3 ? 1 : 0;
    // The token's rim contrasts with the board beneath it nearly all round (pixel rounding aside).
    EXPECT_GE(4 * plain, 3 * static_cast<int>(at.size())) << plain << " of " << at.size();
  }
  for (const Probe& p : probes) p.token->node()->SetActive(true);
  Frames(2);
  Shoot("board-tokens");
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
  EXPECT_TRUE(((ring >> 16) & 0xFF) > 200 && (ring & 0xFF) < 120)
      << "no gold halo above the token: " << std::hex << ring;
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
