// The lobby's connection states against the scripted peer: a lobby shown without a connection, a login on
// another device, the keep-alive, the local match from the lost-connection panel, and the spinners and
// notices that end each wait.
#include <gtest/gtest.h>

#include "client/core/user_data.h"
#include "client/lobby/connectivity_probe.h"
#include "client/net/sfs.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

// Takes the lobby through dropped and replaced connections and checks which panel, notice or scene
// follows. There is no SetUp, so the tests that need a lobby enter it themselves. The client
// notices a drop only while frames are pumped, so the tests wait for SFS::connected() to turn
// false or for the panel to show before they check the outcome. SignInElsewhere adds a reason to
// the drop, and that reason decides between the signed-out panel and the retry panel.
class LobbyConnectionTest : public LobbyFixture {
 protected:
  void SignInElsewhere() {
    // The reason has to leave before the link closes; a bare Drop() counts as a lost connection
    // and brings up the retry panel.
    peer.Send(pr::Disconnect{pr::ErrorCode::kReplaced, "logged in on another connection"});
    peer.Drop();
    ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
    Frame();
  }
};

TEST_F(LobbyConnectionTest, ALobbyShownWithoutAConnectionOffersTheRetryPanel) {
  // The connection went during a local match, while no lobby listened.
  EnterLobby();
  engine().LoadScene("Main");
  Frame();
  peer.Drop();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
  engine().LoadScene("Lobby");
  Frames(2);
  EXPECT_TRUE(Shown("RetryPopUp"));
  EXPECT_FALSE(Shown("SignedOutPopUp"));
}

TEST_F(LobbyConnectionTest, ALoginOnAnotherDeviceSaysSoAndLeadsBackToLogin) {
  EnterLobby();
  SignInElsewhere();
  EXPECT_TRUE(Shown("SignedOutPopUp"));
  EXPECT_FALSE(Shown("RetryPopUp")) << "retrying would sign the other device out";
  Click("SignedOutLoginButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Login");
  EXPECT_FALSE(SFS::hasSessionToken());

  // Shown again after a match during which it happened: the same panel.
  EnterLobby();
  engine().LoadScene("Main");
  Frame();
  SignInElsewhere();
  engine().LoadScene("Lobby");
  Frames(2);
  EXPECT_TRUE(Shown("SignedOutPopUp"));
}

TEST_F(LobbyConnectionTest, TheLobbyPingsEveryFourSecondsWhileConnectedAndStopsWithoutAConnection) {
  EnterLobby();
  // The extra 0.05 s keeps the ping due at 8 s clear of rounding in the summed frame steps, while
  // the next one, at 12 s, stays far off.
  RunFor(8.05);
  EXPECT_EQ(RequestCount("ping"), 3u);  // at 0, 4 and 8 s
  peer.Drop();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
  // Eight more seconds would cover the pings due at 12 and 16 s, so an unchanged count of 3 shows
  // that they stopped.
  RunFor(8);
  Settle();
  EXPECT_EQ(Requests("ping").size(), 3u) << "no pings without a connection";
}

TEST_F(LobbyConnectionTest, TheLostConnectionPanelOpensALocalMatchAndComesBackWhenItIsClosed) {
  EnterLobby();
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
  Click("RetryLocalButton");
  EXPECT_TRUE(Shown("LocalSetupOverlay"));
  EXPECT_FALSE(Shown("RetryPopUp"));
  EXPECT_TRUE(UserData::isLocal);
  // The connection is still gone, so closing the setup has to bring the retry panel back instead
  // of a bare lobby.
  Click("CloseSetupButton");
  EXPECT_TRUE(Shown("RetryPopUp"));
  EXPECT_EQ(UserData::homeScene, "Lobby");
}

TEST_F(LobbyConnectionTest, TheLeaderboardSpinnerEndsWithALostConnectionAndWithoutALogin) {
  EnterLobby();
  Click("LeaderboardButton");
  ASSERT_TRUE(SpinnerShown());
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return !SFS::connected(); }));
  // No answer can come any more, so the drop itself has to end the spinner and put up the notice.
  Frame();
  EXPECT_FALSE(SpinnerShown());
  EXPECT_EQ(Notice(), "The leaderboard could not be loaded. Check your connection and try again.");
  EXPECT_TRUE(Shown("RetryPopUp"));
  Click("RetryLogoutButton");  // the way out is not blocked
  Frame();
  EXPECT_EQ(engine().activeScene(), "Login");
}

TEST_F(LobbyConnectionTest, ARetryWhileTheServerIsAwaySaysItFailed) {
  EnterLobby();
  // A file that does not exist makes the probe fail without using the network.
  ConnectivityProbe::address("file:///nonexistent/ludo-probe");
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
  Click("RetryButton");
  ASSERT_TRUE(RunUntil([&] { return !SpinnerShown(); }));
  EXPECT_TRUE(Shown("RetryPopUp"));
  EXPECT_EQ(Notice(), "Still no connection to the game server. Try again in a moment.");
}

TEST_F(LobbyConnectionTest, ACollectedRewardTellsWhatItAdded) {
  EnterLobby();
  // 1440 minutes are 24 hours since the last collection, so the reward is due and the button can
  // be pressed.
  AnswerDetail(100, 0, 0, 1440);
  Click("CollectButton");
  Reply("GetRewards", Status(true, "You collected your daily reward of 250 coins."));
  // The balance goes from 100 to 350, and the difference of 250 is the amount the notice names.
  AnswerDetail(350, 0, 0, 0);
  EXPECT_EQ(Notice(), "Daily reward: +250 coins");
  EXPECT_EQ(TextOf("PlayerAmount"), "350");
}

TEST_F(LobbyConnectionTest, SupportClosesOnceTheQueryIsStoredAndStaysOpenWhenRefused) {
  EnterLobby();
  Click("SupportButton");
  Fill("SupportQuery", "Where are my coins?");
  Click("SupportSend");
  AwaitRequest("Support");
  Answer("Support", Status(false, "You have sent many queries today; we will answer those first."));
  EXPECT_TRUE(Shown("SupportOverlay"));
  // The refusal left the overlay open, so the query is sent again without being filled in a second
  // time.
  Click("SupportSend");
  Answer("Support", Status(true, "Thank you. Your query has reached our support team."));
  EXPECT_FALSE(Shown("SupportOverlay"));
  EXPECT_EQ(Notice(), "Thank you. Your query has reached our support team.");
}

TEST_F(LobbyConnectionTest, TheProbeAddressFollowsTheServerHost) {
  // Loopback hosts get plain http on port 8080, other hosts https without a port. An IPv6 host is
  // put in brackets, since its colons would otherwise read as the start of a port.
  const std::pair<const char*, const char*> cases[] = {
      {"127.0.0.1", "http://127.0.0.1:8080/health"},
      {"localhost", "http://localhost:8080/health"},
      {"::1", "http://[::1]:8080/health"},
      {"ludo.example.org", "https://ludo.example.org/health"},
      {"2001:db8::7", "https://[2001:db8::7]/health"},
  };
  for (const auto& [host, address] : cases) EXPECT_EQ(ConnectivityProbe::DefaultFor(host), address) << host;
}

}  // namespace
}  // namespace ludo::testing
