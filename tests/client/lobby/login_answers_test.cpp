// The login screen's handling of the server's answers: OTP panel, re-login into the zone, upgrade panel, refusals.
#include <gtest/gtest.h>

#include "client/core/user_data.h"
#include "client/lobby/store_links.h"
#include "entry_fixture.h"

namespace ludo::testing {
namespace {

// Plays the server's side of the login screen. A test presses a button, waits until the request
// has reached the peer, sends an answer and checks which panel, warning or scene follows.
// LoginAnswer builds a successful login, and ReachOtpPanelBySignUp brings the screen to the
// one-time password by way of a sign-up. A confirmed member is logged in a second time under the
// account's name, so the lobby comes after several exchanges, and ReachedLobby pumps frames until
// it is active.
class LoginAnswersTest : public EntryFixture {
 protected:
  void SetUp() override { ShowLogin(); }

  protocol::ParamObject LoginAnswer(const std::string& user, bool verified, const std::string& token = "") {
    protocol::ParamObject o = Status(true, "ok");
    o.PutUtfString("data", Record(user, verified, 120));
    // Without a token the key is left out altogether instead of being sent empty.
    if (!token.empty()) o.PutUtfString("sessionToken", token);
    return o;
  }
  void ReachOtpPanelBySignUp(const std::string& user) {
    PressSignUp(user, "secret1", user + "@example.org");
    AwaitRequest("SignUp");
    protocol::ParamObject o = Status(true, "Account created.");
    // The sign-up answer carries the record under "userData", while the login answer uses "data".
    o.PutUtfString("userData", Record(user, false, 250));
    Answer("SignUp", o);
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(Shown("VerifyOtpPanel"));
  }
  bool ReachedLobby() {
    return PumpUntil([&] { return engine().activeScene() == "Lobby"; });
  }
};

TEST_F(LoginAnswersTest, UnverifiedLoginShowsTheOtpPanelOnly) {
  PressLogin("dave", "secret1");
  AwaitRequest("Login");
  Answer("Login", LoginAnswer("dave", false));
  EXPECT_TRUE(Shown("VerifyOtpPanel"));
  EXPECT_FALSE(SpinnerShown());
  EXPECT_EQ(UserData::username, "dave");
  EXPECT_EQ(UserData::email, "dave@example.org");
  EXPECT_EQ(UserData::avatar, "https://example.org/a.png");
  EXPECT_EQ(UserData::amount, 0) << "only the sign-up copies the balance";
  // Leaves time for a late scene change or logout to happen, so that the checks for their absence
  // mean something.
  Settle();
  EXPECT_EQ(engine().activeScene(), "Login");
  EXPECT_FALSE(PreferenceStore::Default().HasKey("id"));
  EXPECT_TRUE(peer.ReceivedOf<protocol::Logout>().empty());
}

// A confirmed member leaves the guest login and comes back under the account's name with the session token.
TEST_F(LoginAnswersTest, VerifiedLoginLogsInUnderTheMemberAndLoadsTheLobby) {
  PressLogin("erin", "secret1");
  AwaitRequest("Login");
  Answer("Login", LoginAnswer("erin", true, "token-of-erin"));
  ASSERT_TRUE(ReachedLobby());
  // One logout ends the guest login. The peer then holds two logins, the guest's at index 0 and
  // the member's at index 1.
  ASSERT_EQ(peer.ReceivedOf<protocol::Logout>().size(), 1u);
  auto logins = peer.ReceivedOf<protocol::Login>();
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].user_name, "erin");
  EXPECT_EQ(logins[1].password, "token-of-erin");
  EXPECT_EQ(logins[1].zone, "TavloLudoZone");
  EXPECT_EQ(PreferenceStore::Default().GetString("id"), "erin");
  EXPECT_EQ(SFS::loggedInUsername(), "erin");
  ASSERT_TRUE(UserData::userdetail);
  // The 120 is the balance LoginAnswer writes into its record.
  EXPECT_EQ(UserData::userdetail->amount, 120);
}

TEST_F(LoginAnswersTest, SignUpShowsTheOtpPanelAndTakesTheBalance) {
  ReachOtpPanelBySignUp("frank");
  EXPECT_FALSE(SpinnerShown());
  EXPECT_EQ(UserData::username, "frank");
  EXPECT_EQ(UserData::name, "frank");
  EXPECT_EQ(UserData::amount, 250);
}

TEST_F(LoginAnswersTest, ConfirmedOtpLoadsTheLobbyWithoutStoringId) {
  ReachOtpPanelBySignUp("gina");
  Fill("OtpField", "123456");
  Click("VerifyButton");
  // Checked before waiting for the request, while the answer is still to come.
  EXPECT_FALSE(SpinnerShown()) << "the OTP request shows no spinner";
  auto request = AwaitRequest("VerifyOtp");
  EXPECT_EQ(request.params.GetUtfString("otp"), "123456");
  EXPECT_EQ(request.params.GetUtfString("username"), "gina");
  protocol::ParamObject o = Status(true, "Account verified");
  o.PutUtfString("data", Record("gina", true));
  o.PutUtfString("sessionToken", "token-of-gina");
  Answer("VerifyOtp", o);
  ASSERT_TRUE(ReachedLobby());
  // Earlier logins are in the list too, so the member's is taken from the end.
  EXPECT_EQ(peer.ReceivedOf<protocol::Login>().back().password, "token-of-gina");
  // A login by name and password stores "id", as the verified login above shows; the way through
  // the one-time password does not.
  EXPECT_FALSE(PreferenceStore::Default().HasKey("id"));
}

TEST_F(LoginAnswersTest, EmptyOtpSendsNothingAndSaysWhatIsMissing) {
  ReachOtpPanelBySignUp("hank");
  Click("VerifyButton");
  // Waits until what the client has sent is at the peer; without it the empty list could just mean
  // that a request is still on its way.
  ClientBarrier();
  EXPECT_TRUE(Requests("VerifyOtp").empty());
  EXPECT_EQ(Warning(), "Enter the one-time password we sent you");
  EXPECT_TRUE(Shown("VerifyOtpPanel"));
}

TEST_F(LoginAnswersTest, RefusedOtpShowsTheServerMessage) {
  ReachOtpPanelBySignUp("iris");
  Fill("OtpField", "000000");
  Click("VerifyButton");
  AwaitRequest("VerifyOtp");
  Answer("VerifyOtp", Status(false, "Invalid OTP. 4 tries left."));
  EXPECT_EQ(Warning(), "Invalid OTP. 4 tries left.");
  // The panel stays open, so the member can enter another password.
  EXPECT_TRUE(Shown("VerifyOtpPanel"));
  EXPECT_EQ(engine().activeScene(), "Login");
}

// "versionError" shows the upgrade panel and no warning, for both account requests.
TEST_F(LoginAnswersTest, VersionErrorShowsOnlyTheUpgradePanel) {
  for (const char* command : {"Login", "SignUp"}) {
    SCOPED_TRACE(command);
    PreferenceStore::Default().DeleteKey("tick");
    // Shows the screen afresh, so the second command does not start with the upgrade panel left by
    // the first.
    ShowLogin();
    if (std::string(command) == "Login") PressLogin("jack", "secret1");
    else PressSignUp("jack", "secret1", "jack@example.org");
    AwaitRequest(command);
    protocol::ParamObject o = Status(false, "This version of the app is too old.");
    o.PutBool("versionError", true);
    Answer(command, o);
    EXPECT_TRUE(Shown("UpgradePanel"));
    // The answer has a message as well, but "versionError" takes precedence and the text is not
    // shown as a warning.
    EXPECT_FALSE(WarningShown());
    EXPECT_FALSE(SpinnerShown());
    peer.ClearReceived();
  }
  // This address ends in a slash, and the result below still has a single one before "store".
  StoreLinks::storeAddress("https://store.example.org/");
  Click("UpgradeButton");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example.org/store/apps/details?id=com.Tavlo.Ludo");
}

TEST_F(LoginAnswersTest, RefusalShowsTheServerMessageAndKeepsTheForm) {
  PressLogin("kate", "wrong");
  AwaitRequest("Login");
  Answer("Login", Status(false, "Invalid username or password"));
  EXPECT_EQ(TextOf("WarningHeader"), "Warning");
  EXPECT_EQ(Warning(), "Invalid username or password");
  EXPECT_FALSE(Shown("UpgradePanel"));
  EXPECT_FALSE(SpinnerShown());
  EXPECT_EQ(FieldText("UserNameField"), "kate");
  EXPECT_EQ(FieldText("PasswordField"), "wrong");
}

TEST_F(LoginAnswersTest, AnswersOfOtherCommandsAreIgnored) {
  PressLogin("liam", "secret1");
  AwaitRequest("Login");
  // The status is a refusal on purpose: if the screen handled it, a warning would show and the
  // spinner would end.
  Answer("GetUserDetail", Status(false, "not for this screen"));
  EXPECT_FALSE(WarningShown());
  EXPECT_TRUE(SpinnerShown());
}

// After the scene has changed, a late answer reaches no login screen.
TEST_F(LoginAnswersTest, AnswersAfterLeavingTheScreenChangeNothing) {
  PressLogin("mona", "secret1");
  AwaitRequest("Login");
  // Changes the scene at once, so the login screen is gone before the answer is sent.
  engine().LoadSceneNow("Splash");
  Answer("Login", LoginAnswer("mona", false));
  EXPECT_EQ(UserData::username, "");
  // Nothing listens any more, so the screen took its listener away when it went.
  EXPECT_EQ(SFS::ExtensionResponseReceived.size(), 0u);
}

TEST_F(LoginAnswersTest, UnreadableMemberRecordIsAWarningNotAnEntry) {
  PressLogin("nina", "secret1");
  AwaitRequest("Login");
  protocol::ParamObject o = Status(true, "ok");
  // The status reports success but the record cannot be read, so the screen must stop at a warning
  // and leave the held record unset.
  o.PutUtfString("data", "not a record");
  Answer("Login", o);
  EXPECT_TRUE(WarningShown());
  EXPECT_FALSE(SpinnerShown());
  EXPECT_FALSE(Shown("VerifyOtpPanel"));
  EXPECT_FALSE(UserData::userdetail);
}

}  // namespace
}  // namespace ludo::testing
