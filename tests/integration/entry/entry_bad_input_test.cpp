// Bad input through the real scenes and server: empty, short, 1,000-character and non-ASCII names, passwords
// and e-mail addresses each get their clear message; an old app version gets the upgrade panel.
#include <gtest/gtest.h>

#include "entry_end_to_end.h"

namespace ludo::testing {
namespace {

// Far past every field's limit: the fields keep only what the server accepts, so the request still fits
// the frame limit before login (4 KiB).
const std::string kLong(1000, 'x');
// Written as UTF-8 bytes so that the source file's encoding does not matter. It contains no @, so
// it also serves as a malformed e-mail address.
const std::string kNonAscii = "J\xC3\xB6rg\xE2\x9C\x93";  // Jörg✓

class EntryBadInputTest : public EntryEndToEnd {
 protected:
  void SetUp() override { ShowLogin(); }
};

// One row of a form table: what is typed and the exact warning expected. The login cases have no
// use for the e-mail and leave it empty.
struct Form {
  const char* what;
  std::string user, password, email;
  std::string warning;
};

TEST_F(EntryBadInputTest, SignUpFormsGetTheirMessages) {
  const std::string nameRule = "The user name must have 3 to 24 letters, digits or the signs _ . -";
  // Apart from the first, a case breaks one rule and keeps the other fields valid, so the warning
  // can come from that rule alone. With all three empty, the name is reported first. "ab" and
  // "12345" are each one character short of their minimum.
  const Form cases[] = {
      {"empty", "", "", "", "Enter Username"},
      {"empty password", "okname", "", "ok@example.org", "Enter Password"},
      {"empty e-mail", "okname", "secret-1", "", "Enter Email"},
      {"short name", "ab", "secret-1", "ok@example.org", nameRule},
      {"non-ASCII name", kNonAscii, "secret-1", "ok@example.org", nameRule},
      {"short password", "okname", "12345", "ok@example.org", "The password must have 6 to 128 characters."},
      {"long e-mail", "okname", "secret-1", kLong, "Enter a valid e-mail address."},
      {"e-mail without @", "okname", "secret-1", kNonAscii, "Enter a valid e-mail address."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowLogin();
    // If no warning arrives in time, WarningAfter returns "<no warning>", so the comparison fails
    // with the case's name in the trace.
    EXPECT_EQ(WarningAfter([&] { PressSignUp(c.user, c.password, c.email); }), c.warning);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_FALSE(Shown("VerifyOtpPanel"));
  }
}

TEST_F(EntryBadInputTest, NonAsciiPasswordAndEmailAreAccepted) {
  PressSignUp("intl", "p\xC3\xA4ssw\xC3\xB6rd", "j\xC3\xB6rg@ex\xC3\xA4mple.org");
  // Waits for either outcome, so a refusal fails at once and shows its text instead of using up
  // the time limit.
  ASSERT_TRUE(RunUntil([&] { return Shown("VerifyOtpPanel") || WarningShown(); }));
  EXPECT_TRUE(Shown("VerifyOtpPanel")) << Warning();
}

TEST_F(EntryBadInputTest, LoginFormsGetTheirMessages) {
  // Only an empty field has its own message here. Names and passwords that sign-up would reject
  // for their form get the same answer as wrong credentials.
  const Form cases[] = {
      {"empty", "", "", "", "Enter Username"},
      {"empty password", "somebody", "", "", "Enter Password"},
      {"long name", kLong, "secret-1", "", "Invalid username or password"},
      {"non-ASCII name", kNonAscii, "secret-1", "", "Invalid username or password"},
      {"long password", "nobody", kLong, "", "Invalid username or password"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ShowLogin();
    EXPECT_EQ(WarningAfter([&] { PressLogin(c.user, c.password); }), c.warning);
    EXPECT_FALSE(SpinnerShown());
  }
}

class OldAppVersionTest : public EntryEndToEnd {
 protected:
  // Starts the server with a minimum version above the app's own, so both forms below meet the
  // version refusal.
  OldAppVersionTest() : EntryEndToEnd({"--min-client-version", "99.0"}) {}
};

TEST_F(OldAppVersionTest, LoginAndSignUpShowTheUpgradePanel) {
  ShowLogin();
  // No such account exists, yet the upgrade panel comes instead of the message about an invalid
  // name or password.
  PressLogin("anyone", "secret-1");
  ASSERT_TRUE(RunUntil([&] { return Shown("UpgradePanel"); }));
  EXPECT_FALSE(WarningShown());
  EXPECT_FALSE(SpinnerShown());
  Click("UpgradeButton");
  // Asserted, as the next line reads the first element.
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.Tavlo.Ludo");

  ShowLogin();
  PressSignUp("anyone", "secret-1", "anyone@example.org");
  ASSERT_TRUE(RunUntil([&] { return Shown("UpgradePanel"); }));
  EXPECT_FALSE(WarningShown());
}

}  // namespace
}  // namespace ludo::testing
