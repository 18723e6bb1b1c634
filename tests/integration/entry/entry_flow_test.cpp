// A newcomer's way in through the real scenes and server: sign-up, code from the outbox, lobby, login again,
// wrong codes, a taken name and a stored support query.
#include <gtest/gtest.h>

#include "client/core/user_data.h"
#include "client/scenes/all_scenes.h"
#include "client/scenes/support_panel.h"
#include "entry_end_to_end.h"
#include "tests/integration/server/database_file.h"

namespace ludo::testing {
namespace {

// Drives the client frame by frame against a server and checks both sides: what the screens show,
// and what the session, stored preferences and database hold. Each test builds its own account
// from the fixture's helpers, so none relies on another having run. A press only starts a request;
// waiting with RunUntil or WarningAfter lets its answer arrive before the next check or click.
class EntryFlowTest : public EntryEndToEnd {};

TEST_F(EntryFlowTest, NewcomerSignsUpConfirmsAndLogsInAgainLater) {
  engine().LoadSceneNow(kFirstScene);
  ASSERT_TRUE(InScene("Login")) << "the splash leads to the login screen";
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the c of "cret" would become part of \xA8. The two bytes are one UTF-8 letter, so the password
  // also covers non-ASCII input.
  SignUpAndConfirm("newcomer",
                   "S\xC3\xA8"
                   "cret-123");
  EXPECT_EQ(SFS::loggedInUsername(), "newcomer");
  EXPECT_EQ(SFS::currentZone(), "TavloLudoZone");
  EXPECT_FALSE(PreferenceStore::Default().HasKey("id")) << "a confirmation does not store the last login";

  LeaveToLogin();
  EXPECT_EQ(UserData::username, "newcomer") << "the old member name stays; the next zone login is a guest's anyway";
  LogInWithPassword("newcomer",
                    "S\xC3\xA8"
                    "cret-123");
  EXPECT_EQ(SFS::loggedInUsername(), "newcomer");
  // Only the password login has written "id"; the same key was still absent after the confirmation
  // above.
  EXPECT_EQ(PreferenceStore::Default().GetString("id"), "newcomer");
  ASSERT_TRUE(UserData::userdetail);
  EXPECT_TRUE(UserData::userdetail->otpVerified);
}

TEST_F(EntryFlowTest, FiveWrongCodesUseUpTheCodeAndALoginSendsANewOne) {
  ShowLogin();
  PressSignUp("unlucky", "secret-1", "unlucky@example.org");
  ASSERT_TRUE(RunUntil([&] { return Shown("VerifyOtpPanel"); })) << Warning();
  const std::string code = *server.LatestOtp("unlucky");
  // Guarantees a wrong guess whatever code was drawn: 000000 is used unless that is the code
  // itself, and then 000001.
  const std::string wrong = code == "000000" ? "000001" : "000000";
  const char* expected[] = {"Invalid OTP. 4 tries left.", "Invalid OTP. 3 tries left.", "Invalid OTP. 2 tries left.",
                            "Invalid OTP. 1 try left.", "Invalid OTP. No tries left: log in again to get a new one."};
  for (const char* message : expected) {
    Clear("OtpField");
    Fill("OtpField", wrong);
    EXPECT_EQ(WarningAfter([&] { Click("VerifyButton"); }), message);
  }
  Clear("OtpField");
  // The right code is now refused too, which shows that the limit blocks the code itself and not
  // just further wrong guesses.
  Fill("OtpField", code);
  // Used up from this address (it would still work from another, so a stranger cannot burn it).
  EXPECT_EQ(WarningAfter([&] { Click("VerifyButton"); }), "Invalid OTP. No tries left: log in again to get a new one.");
  EXPECT_EQ(engine().activeScene(), "Login");

  // Logging in with the password brings the OTP panel back with a fresh code.
  Click("OtpBack");
  Click("LoginTab");
  PressLogin("unlucky", "secret-1");
  ASSERT_TRUE(RunUntil([&] { return Shown("VerifyOtpPanel"); })) << Warning();
  const std::string fresh = *server.LatestOtp("unlucky");
  Clear("OtpField");
  Fill("OtpField", fresh);
  Click("VerifyButton");
  ASSERT_TRUE(InScene("Lobby")) << Warning();
}

TEST_F(EntryFlowTest, TakenUserNameIsRefusedWithTheServersMessage) {
  ShowLogin();
  PressSignUp("popular", "secret-1", "popular@example.org");
  ASSERT_TRUE(RunUntil([&] { return Shown("VerifyOtpPanel"); })) << Warning();
  Click("OtpBack");
  // Nothing is typed again, so this press relies on what the form still holds. The first sign-up
  // was never confirmed, yet its name already counts as taken.
  EXPECT_EQ(WarningAfter([&] { Click("SignUpButton"); }), "Username already exists");
  EXPECT_FALSE(SpinnerShown());
}

TEST_F(EntryFlowTest, SupportQueryFromTheLobbyIsStoredAsTyped) {
  SignUpAndConfirm("helpme", "secret-1");
  BuildSupportPanel(&engine().sceneRoot(), 40, 420);
  Frame();
  // Holds a three-byte and a four-byte UTF-8 character, so a loss anywhere between the text field
  // and the database column would show.
  const std::string query = "Where are my coins? \xE2\x82\xAC 5 \xF0\x9F\x98\x95";
  Fill("SupportQuery", query);
  Click("SupportSend");
  DatabaseFile db(server.dir() + "/ludo.db");
  auto stored = [&] { return db.Text("SELECT query FROM support_queries"); };
  // The click returns before the row exists, so the query is repeated between frames until it
  // yields text.
  ASSERT_TRUE(RunUntil([&] { return !stored().empty(); }));
  EXPECT_EQ(stored(), query);
  EXPECT_EQ(db.Text("SELECT m.username FROM support_queries q JOIN members m ON m.id = q.member_id"), "helpme");
}

}  // namespace
}  // namespace ludo::testing
