// The connection's states end to end: the server killed and restarted during a local match, a login on
// another client, and the next login after LOG OUT, each against a real ludo-server.
#include <gtest/gtest.h>

#include "lobby_end_to_end_fixture.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

// These tests run the client's scenes against a live server and check which panel or scene each
// kind of connection loss leads to. SignUpIntoLobby gives each test a logged-in member, and
// RunUntil then keeps running frames until the client has noticed what the server did. The first
// two tests leave the lobby for a local match before the connection breaks, so the outcome is read
// once the lobby loads again. The third closes the connection by logging out and watches the login
// screen during the next login.
TEST_F(LobbyEndToEnd, AServerLostDuringALocalMatchIsOfferedBackInTheLobbyAndTheRewardRecovers) {
  SignUpIntoLobby("wanderer");
  engine().LoadScene("Main");  // a local match
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Main"; }));
  KillServer();
  ASSERT_TRUE(RunUntil([] { return !SFS::connected(); })) << "the loss is noticed during the match";
  // The restart comes before the lobby loads and reuses the old port and database, so a single
  // press of the retry button can succeed.
  RestartServer();

  engine().LoadScene("Lobby");
  ASSERT_TRUE(RunUntil([&] { return Shown("RetryPopUp"); }));
  Click("RetryButton");
  ASSERT_TRUE(RunUntil([&] { return !Shown("RetryPopUp") && !Shown("Spinner"); }));
  EXPECT_EQ(SFS::loggedInUsername(), "wanderer");
  // This member has not collected anything, so a record served after the retry reads "Collect".
  ASSERT_TRUE(RunUntil([&] { return TextOf("TimeText") == "Collect"; })) << TextOf("TimeText");

  // The leaderboard answers again, and its spinner ends.
  Click("LeaderboardButton");
  ASSERT_TRUE(RunUntil([&] { return Shown("LeaderboardPanel") && !Shown("Spinner"); }));
}

TEST_F(LobbyEndToEnd, ALoginOnAnotherClientSignsThisOneOutPlainly) {
  SignUpIntoLobby("twin");
  engine().LoadScene("Main");  // a local match
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Main"; }));
  auto other = ConnectedGuest(server_->port());
  auto answer = other->Call("Login", LoginParams("twin", kPassword));
  ASSERT_TRUE(answer && answer->params.GetBool("status")) << server_->ReadLog();
  ASSERT_TRUE(RunUntil([] { return !SFS::connected(); }));
  EXPECT_TRUE(SFS::lostToAnotherLogin());

  engine().LoadScene("Lobby");
  ASSERT_TRUE(RunUntil([&] { return Shown("SignedOutPopUp"); }));
  EXPECT_FALSE(Shown("RetryPopUp"));
  Click("SignedOutLoginButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Login"; }));
  EXPECT_FALSE(SFS::hasSessionToken());
}

TEST_F(LobbyEndToEnd, TheNextLoginAfterLogOutHearsNothingOfTheClosedConnection) {
  SignUpIntoLobby("steady");
  Click("LogoutButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Login"; }));
  Fill("UserNameField", "steady");
  Fill("PasswordField", kPassword);
  Click("LoginButton");
  // Both flags latch inside the polling, because a wrong notice or a missing spinner could last a
  // single frame and be gone when the lobby appears.
  bool falseNotice = false, spinnerDropped = false;
  ASSERT_TRUE(RunUntil([&] {
    if (engine().activeScene() == "Login") {
      falseNotice = falseNotice || Notice() == "check connection connection";
      spinnerDropped = spinnerDropped || !Shown("Spinner");
    }
    return engine().activeScene() == "Lobby";
  })) << server_->ReadLog();
  EXPECT_FALSE(falseNotice);
  EXPECT_FALSE(spinnerDropped) << "the spinner stays up until the lobby";
}

}  // namespace
}  // namespace ludo::testing
