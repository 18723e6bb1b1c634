// Draws the lobby and its panels offscreen with a member's data and checks that each panel draws on top;
// with LUDO_SCREENSHOT_DIR set the pictures are written there to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "lobby_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

// Draws the lobby offscreen and compares colours taken at the edges of named controls. A control's
// own face colour means that nothing covers it, and a changed colour on a lobby button means that
// a panel dims what lies behind. SetUp opens the renderer, enters the lobby and answers with a
// record whose reward is due, so the tests start from a filled screen.
constexpr std::uint32_t kGreen = 0x2EBD59, kRowFace = 0x222C5E;

class LobbyRenderTest : public WithOffscreenPictures<LobbyFixture> {
 protected:
  void SetUp() override {
    OpenRenderer();
    // A fatal failure inside OpenRenderer() leaves only that function, so SetUp has to check for
    // it and stop.
    if (HasFatalFailure()) return;
    EnterLobby();
    AnswerDetail(12500, 140, 81, 1440);
  }
};

TEST_F(LobbyRenderTest, CollectButtonIsLitOnlyWhileTheRewardIsDue) {
  Render("lobby");
  EXPECT_EQ(EdgeColour("CollectButton"), kGreen);
  // 1000 minutes are 16 h 40 min, short of the 1440 for which the button was lit.
  AnswerReward(1000);
  Render("lobby-countdown");
  EXPECT_NE(EdgeColour("CollectButton"), kGreen) << "a disabled button is drawn dimmed";
}

TEST_F(LobbyRenderTest, PanelsDrawAboveTheLobby) {
  // Taken before the panel opens, as the undimmed colour to compare with.
  const std::uint32_t lobbyCorner = EdgeColour("OnlineButton");
  Click("LeaderboardButton");
  protocol::ParamObject board = Status(true);
  board.PutUtfStringArray("user", {R"({"name":"Asha","amount":12500})", R"({"name":"Ravi","amount":9800})",
                                   R"({"name":"Meera","amount":7200})", R"({"name":"Alice","amount":4100})"});
  Answer("LeaderBoard", board);
  Render("leaderboard");
  EXPECT_EQ(EdgeColour("LeaderboardRow"), kRowFace);
  EXPECT_NE(EdgeColour("OnlineButton"), lobbyCorner) << "the lobby behind the panel is dimmed";
  Click("CloseLeaderboardButton");

  const struct {
    const char* name;
    const char* open;
    const char* control;
    std::uint32_t colour;
    const char* close;
  } panels[] = {{"setup", "LocalButton", "StartButton", 0xF9B233, "CloseSetupButton"},
                {"support", "SupportButton", "SupportSend", kGreen, "CloseSupportButton"}};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    Click(p.open);
    Render(p.name);
    EXPECT_EQ(EdgeColour(p.control), p.colour);
    // Closing the panel uncovers the lobby, so the next entry's open button can be pressed.
    Click(p.close);
  }
}

TEST_F(LobbyRenderTest, RetryPanelDrawsAboveTheLobby) {
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
  Render("retry");
  EXPECT_EQ(EdgeColour("RetryButton"), kGreen);
}

TEST_F(LobbyRenderTest, SignedOutPanelDrawsAboveTheLobby) {
  peer.Send(protocol::Disconnect{protocol::ErrorCode::kReplaced, "logged in on another connection"});
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return Shown("SignedOutPopUp"); }));
  Render("signed-out");
  EXPECT_TRUE(Shown("SignedOutLoginButton"));
}

}  // namespace
}  // namespace ludo::testing
