// The login screen's form checks: their order, what is sent and when the connection step runs.
#include <gtest/gtest.h>

#include "client/core/user_data.h"
#include "client/lobby/login_manager.h"
#include "client/platform/toggle.h"
#include "entry_fixture.h"
#include "protocol/message_codec.h"

namespace ludo::testing {
namespace {

// Drives the login and sign-up forms against a peer that records what reaches it, and checks
// warnings, spinner, notices and request contents. SetUp shows a login screen before each test;
// tests whose outcome depends on what the screen reads while being shown change that state first
// and call ShowLogin again. The two forms differ in order: a login form is refused before a client
// exists, while a sign-up form is judged only after the guest login to the zone. The preference
// store, Device, UserData and SFS are reached through static calls, so a test sets the values it
// depends on itself.
class LoginChecksTest : public EntryFixture {
 protected:
  void SetUp() override { ShowLogin(); }
};

struct FormCase {
  const char* user;
  const char* password;
  bool terms;
  const char* warning;
};

// The login form is checked before any connection: user name, then password, then the terms.
TEST_F(LoginChecksTest, LoginChecksComeInOrderAndConnectNothing) {
  const FormCase cases[] = {
      {"", "", false, "Enter Username"},
      {"", "secret1", true, "Enter Username"},
      {"bob", "", false, "Enter Password"},
      {"bob", "", true, "Enter Password"},
      {"bob", "secret1", false, "Select Terms and Condition"},
  };
  for (const auto& c : cases) {
    // Wrapping the first name in std::string makes the chain of + legal, since two C strings
    // cannot be added.
    SCOPED_TRACE(std::string(c.user) + "/" + c.password + (c.terms ? " terms" : " no terms"));
    // The toggle stores "tick" and the screen reads it when shown, so the key has to go before
    // ShowLogin. Otherwise a case that accepted the terms would start the next one with the toggle
    // already on.
    PreferenceStore::Default().DeleteKey("tick");
    ShowLogin();
    PressLogin(c.user, c.password, c.terms);
    EXPECT_TRUE(WarningShown());
    EXPECT_EQ(TextOf("WarningHeader"), "Warning");
    EXPECT_EQ(Warning(), c.warning);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_FALSE(SFS::hasClient()) << "a refused form must not start a connection";
  }
  // A count of zero read straight after the last press would prove little, so the test settles
  // before it looks at the peer.
  Settle();
  EXPECT_EQ(peer.connectionsAccepted(), 0);
}

struct SignUpCase {
  const char* user;
  const char* password;
  const char* email;
  bool terms;
  const char* warning;
};

// The sign-up form is checked only once the connection step has logged into the zone as a guest.
TEST_F(LoginChecksTest, SignUpChecksRunAfterTheConnectionStep) {
  const SignUpCase cases[] = {
      {"", "", "", false, "Enter Username"},
      {"", "pw1234", "a@b.cd", true, "Enter Username"},
      {"carol", "", "a@b.cd", true, "Enter Password"},
      {"carol", "pw1234", "", true, "Enter Email"},
      {"carol", "pw1234", "a@b.cd", false, "Select Terms and Condition"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.user) + "/" + c.password + "/" + c.email);
    PreferenceStore::Default().DeleteKey("tick");
    ShowLogin();
    PressSignUp(c.user, c.password, c.email, c.terms);
    // The warning appears only after the connection and guest login have gone through, so it has
    // to be pumped for. The ASSERT ends the test if it never comes, because the checks below read
    // the open dialog.
    ASSERT_TRUE(PumpUntil([&] { return WarningShown(); }));
    EXPECT_EQ(Warning(), c.warning);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_TRUE(SFS::connected());
    EXPECT_EQ(SFS::currentZone(), "TavloLudoZone");
    // The peer's record is only worth checking for an absent request once the client's traffic has
    // been brought up to date.
    ClientBarrier();
    EXPECT_TRUE(Requests("SignUp").empty());
    // The next pass waits for a warning to appear, so this one is dismissed first.
    Click("WarningClose");
  }
  // One connection and one zone login served every attempt.
  EXPECT_EQ(peer.connectionsAccepted(), 1);
  // Five attempts leave one Login message: the later ones find the client connected and in the
  // zone, and go straight to the form check.
  EXPECT_EQ(peer.ReceivedOf<protocol::Login>().size(), 1u);
}

TEST_F(LoginChecksTest, FirstAttemptLogsIntoTheGameZoneAsAGuest) {
  PressSignUp("", "", "", true);
  // The empty form ends in a warning, which here serves as the signal that the connection step is
  // over and its login has been sent.
  ASSERT_TRUE(PumpUntil([&] { return WarningShown(); }));
  auto logins = peer.ReceivedOf<protocol::Login>();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user_name, "");
  EXPECT_EQ(logins[0].password, "");
  EXPECT_EQ(logins[0].zone, "TavloLudoZone");
}

// A complete form sends every key; the user-name input fills both "username" and "name".
TEST_F(LoginChecksTest, SignUpSendsTheWholeForm) {
  // The password holds two non-ASCII letters, so the comparison below also shows that UTF-8 text
  // arrives unchanged.
  PressSignUp("carol", "pässwörd1", "carol@example.org");
  EXPECT_TRUE(SpinnerShown());
  auto request = AwaitRequest("SignUp");
  const auto& p = request.params;
  EXPECT_EQ(p.GetUtfString("username"), "carol");
  EXPECT_EQ(p.GetUtfString("name"), "carol");
  EXPECT_EQ(p.GetUtfString("password"), "pässwörd1");
  EXPECT_EQ(p.GetUtfString("email"), "carol@example.org");
  EXPECT_EQ(p.GetUtfString("deviceType"), "Desktop");
  EXPECT_EQ(p.GetUtfString("deviceId"), Device::Default().deviceIdentifier());
  // Comparing with Device alone would also pass if both sides were empty; the length check rules
  // that out.
  EXPECT_EQ(p.GetUtfString("deviceId").size(), 32u);
  EXPECT_EQ(p.GetUtfString("version"), Device::Default().appVersion());
  EXPECT_TRUE(SpinnerShown()) << "the spinner stays up until the answer";
}

// A paste longer than the server takes is cut at the field's limit, on a character boundary, so the
// sign-up fits in the small frames the server reads before a member has logged in.
TEST_F(LoginChecksTest, PastedTextIsCutAtEachFieldsLimitAndTheSignUpStillFitsAFrameBeforeLogin) {
  std::string paste;
  // 5000 characters make 10000 bytes, well beyond the largest limit below, so every field has to
  // cut.
  for (int i = 0; i < 5000; ++i) paste += "\xC3\xA9";  // "é", two bytes a character
  const struct {
    const char* tab;
    const char* field;
    std::size_t limit;
  } fields[] = {
      {"LoginTab", "UserNameField", 24},      {"LoginTab", "PasswordField", 128}, {"SignUpTab", "NewUserNameField", 24},
      {"SignUpTab", "NewPasswordField", 128}, {"SignUpTab", "EmailField", 254},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.field);
    Click(f.tab);
    Fill(f.field, paste);
    // Limits count characters, not bytes. A user name keeps 24 characters, which here are 48
    // bytes, and the email keeps 254 in 508 bytes. The byte check below fails if a cut leaves half
    // a character.
    EXPECT_EQ(Utf8Length(FieldText(f.field)), f.limit);
    EXPECT_EQ(FieldText(f.field).size(), 2 * f.limit) << "cut inside a character";
  }
  // The last three fields belong to the sign-up tab, so the loop ends with that form open and
  // every input filled to its limit, the largest sign-up a user can type with such characters.
  AcceptTerms();
  Click("SignUpButton");
  const auto request = AwaitRequest("SignUp");
  // The received parameters are encoded again to measure the frame. The typed text takes 48 bytes
  // for each of the two name keys, 256 for the password and 508 for the email, 860 in all, which
  // leaves the rest of the 4096 for keys, device data and framing.
  const auto frame = protocol::EncodeFrame(protocol::ExtensionRequest{"SignUp", protocol::kNoRoom, request.params});
  EXPECT_LE(frame.size(), 4096u);
}

TEST_F(LoginChecksTest, LoginSendsNameAndPasswordAsTypedWithTheVersion) {
  // Spaces around the name and inside the password show that neither is trimmed or altered.
  PressLogin(" Bob ", "p w");
  auto request = AwaitRequest("Login");
  EXPECT_EQ(request.params.GetUtfString("username"), " Bob ");
  EXPECT_EQ(request.params.GetUtfString("password"), "p w");
  EXPECT_EQ(request.params.GetUtfString("version"), Device::Default().appVersion());
  // The count pins the request to these three keys; the device fields of the sign-up do not belong
  // here.
  EXPECT_EQ(request.params.Size(), 3u);
}

TEST_F(LoginChecksTest, RefusedConnectionHidesTheSpinnerAndShowsTheNotice) {
  // Must come before the press, which is what starts the connection; from here on the client aims
  // at the closed port instead of the peer.
  SFS::Configure(SFSConfig("test", "127.0.0.1", ClosedPort(), ""));
  PressLogin("bob", "secret1");
  ASSERT_TRUE(PumpUntil([&] { return !SpinnerShown(); }));
  EXPECT_EQ(Notice(), "check connection connection");
  // A failed connection is reported through the sliding notice, while the warning dialog is kept
  // for form errors.
  EXPECT_FALSE(WarningShown());
}

// A request in flight when the connection drops is never answered: the forms come back with the notice.
TEST_F(LoginChecksTest, LostConnectionWhileWaitingGivesTheFormsBack) {
  PressLogin("bob", "secret1");
  // Waiting for the request to reach the peer ensures the drop happens while an answer is
  // outstanding, not before anything was sent.
  AwaitRequest("Login");
  ASSERT_TRUE(SpinnerShown());
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return !SpinnerShown(); }));
  EXPECT_EQ(Notice(), "check connection connection");
  EXPECT_EQ(FieldText("UserNameField"), "bob") << "the form keeps what was typed";
}

TEST_F(LoginChecksTest, TermsToggleStoresAndDeletesTick) {
  Click("TermsToggle");
  EXPECT_TRUE(PreferenceStore::Default().HasKey("tick"));
  // Acceptance is stored as the value 0, so the presence of the key carries the meaning. The
  // default of 7 tells a stored 0 apart from a missing key.
  EXPECT_EQ(PreferenceStore::Default().GetInt("tick", 7), 0);
  Click("TermsToggle");
  EXPECT_FALSE(PreferenceStore::Default().HasKey("tick"));
}

TEST_F(LoginChecksTest, StoredTickSwitchesTheToggleOnAtTheFirstFrame) {
  // The value is 0 and the toggle must still come up on: the screen goes by the key's existence,
  // not its number.
  PreferenceStore::Default().SetInt("tick", 0);
  ShowLogin();
  EXPECT_TRUE(Find("TermsToggle")->GetComponent<Toggle>()->isOn());
  EXPECT_TRUE(Shown("Checkmark"));
  PreferenceStore::Default().DeleteKey("tick");
  ShowLogin();
  EXPECT_FALSE(Find("TermsToggle")->GetComponent<Toggle>()->isOn());
}

TEST_F(LoginChecksTest, NotchFollowsTheAspectRatio) {
  // As width over height, 0.45 and 2.0 turn the notch on, while 0.5, 0.5625 and 1.78 leave it off.
  // The rule is not symmetric: 2000x1000 counts, but 500x1000 does not.
  const struct {
    ScreenSize screen;
    bool notch;
  } cases[] = {
      {{450, 1000}, true}, {{2000, 1000}, true}, {{500, 1000}, false}, {{1780, 1000}, false}, {{720, 1280}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
    // Starting from the opposite value means the check passes only if showing the screen really
    // writes the flag.
    UserData::enableNotch = !c.notch;
    Device::Default().screenSize(c.screen);
    ShowLogin();
    EXPECT_EQ(UserData::enableNotch, c.notch);
  }
}

TEST_F(LoginChecksTest, AvatarSelectionIsForgottenWhenTheScreenIsShownAgain) {
  int announced = -1;
  LoginManager::OnAvatarSet.Subscribe([&](int id) { announced = id; });
  LoginManager::OnAvatarSelected(3);
  EXPECT_EQ(announced, 3);
  EXPECT_EQ(LoginManager::instance()->playerProfileSelection, 3);
  Node* screen = Find("LoginScreen");
  // Hiding and showing the same node, without loading the scene again, ties the reset to the
  // showing itself. The selection was 3 just before, so -1 cannot be a leftover.
  screen->SetActive(false);
  screen->SetActive(true);
  EXPECT_EQ(LoginManager::instance()->playerProfileSelection, -1);
}

// A local match needs no account: the login screen opens the setup, and the match comes back here.
TEST_F(LoginChecksTest, ALocalMatchStartsWithoutAnAccountOrAConnection) {
  Click("PlayLocalButton");
  EXPECT_TRUE(Shown("LocalSetupOverlay"));
  EXPECT_TRUE(UserData::isLocal);
  EXPECT_EQ(UserData::homeScene, "Login");
  Click("StartButton");
  // The scene change asked for by the button is seen after a frame has run.
  Frame();
  EXPECT_EQ(engine().activeScene(), "Main");
  EXPECT_FALSE(SFS::hasClient()) << "nothing connects";
}

}  // namespace
}  // namespace ludo::testing
