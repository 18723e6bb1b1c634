// The development checks' endpoints against the real server: the login check as the game server checks a
// password (throttled), registration under sign-up's rules, and client-reported results refused.
#include <gtest/gtest.h>

#include "tests/integration/team/team_fixture.h"

namespace ludo::testing {
namespace {

// Calls the account endpoints for login check, registration and game results over HTTP, then
// compares the status codes with what the database holds. LoginCheck and Register put their values
// into the query string and send an empty form. LoginCheck encodes name and password, so "a&b=c"
// arrives as one value; Register does not, so its arguments must be plain text that needs no
// encoding. Members that must already be confirmed are made with Sponsored.
class DevelopmentChecksTest : public TeamTest {
 protected:
  httplib::Result LoginCheck(const std::string& name, const std::string& password,
                             const std::string& key = kTestApiKey) {
    return http_.PostForm("/api/AccountAPI?userid=" + httplib::detail::encode_query_param(name) +
                              "&password=" + httplib::detail::encode_query_param(password),
                          {}, {key, ""});
  }
  httplib::Result Register(const std::string& name, const std::string& sponsor, const std::string& password) {
    return http_.PostForm("/api/AccountAPI/User_Register?username=" + name + "&sponser_id=" + sponsor +
                              "&firstname=test&lastname=player&password=" + password + "&email=" + name +
                              "@example.org&mobile=9876543210",
                          {}, {kTestApiKey, ""});
  }
  static std::string Message(const httplib::Result& r) {
    return nlohmann::json::parse(Body(r), nullptr, false).value("message", "(none)");
  }
};

TEST_F(DevelopmentChecksTest, TheLoginCheckVerifiesThePasswordAndIsThrottled) {
  Sponsored("ada", "");
  EXPECT_EQ(Status(LoginCheck("ada", "ada-password")), 200);
  // The name is matched without regard to letter case.
  EXPECT_EQ(Status(LoginCheck("ADA", "ada-password")), 200);
  // Name and password are right here, so the 401 comes from the key.
  EXPECT_EQ(Status(LoginCheck("ada", "ada-password", "K3I3T2BI0WR7CW0YRRJ7YS717089")), 401);
  EXPECT_EQ(Status(LoginCheck("nobody", "whatever-pass")), 401);
  EXPECT_EQ(Status(LoginCheck("a&b=c", "x")), 401) << "no name an account can have";
  // Five failures are free; the sixth locks this name from this address.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Status(LoginCheck("ada", "wrong-password")), 401) << i;
  // The right password is sent on purpose: after five failures it gets 429 instead of 200, so a
  // lock holds even for the account's owner. Checks that expect a 200 for ada must come before the
  // loop.
  const auto locked = LoginCheck("ada", "ada-password");
  EXPECT_EQ(Status(locked), 429);
  EXPECT_NE(Message(locked).find("Try again in"), std::string::npos) << Body(locked);
  // The password travels in the query string, so logging the request address would reveal it.
  EXPECT_EQ(server_.ReadLog().find("ada-password"), std::string::npos) << "the address is never logged";
}

TEST_F(DevelopmentChecksTest, RegistrationCreatesAnUnconfirmedMemberUnderTheSignUpRules) {
  Sponsored("lead", "");
  const auto made = Register("newbie", "lead", "newbie-password");
  EXPECT_EQ(Status(made), 200) << Body(made);
  EXPECT_EQ(Column("newbie", "otp_verified"), 0);
  EXPECT_EQ(SponsorOf("newbie"), MemberId("lead"));
  // Register always sends "test" and "player", which are stored joined by a space. The comparison
  // yields 1 when they match.
  EXPECT_EQ(db_.Number("SELECT name = 'test player' FROM members WHERE username = 'newbie'"), 1);
  // The password is correct, so 403 marks the missing confirmation, unlike the 401 for wrong
  // credentials.
  EXPECT_EQ(Status(LoginCheck("newbie", "newbie-password")), 403) << "not confirmed yet";

  // Each of these four breaks one rule: a name taken in another letter case, an unknown sponsor, a
  // short password, a name that cannot be used.
  EXPECT_EQ(Status(Register("NEWBIE", "", "other-password")), 409);
  EXPECT_EQ(Status(Register("ghosted", "nobody", "ghost-password")), 400);
  EXPECT_EQ(Status(Register("shorty", "", "abc")), 400);
  EXPECT_EQ(Status(Register("x", "", "long-enough")), 400);
  // Counting all rows shows that none of the refused registrations left a member behind.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM members"), 2) << "lead and newbie only";
}

TEST_F(DevelopmentChecksTest, AReportedGameResultIsRefused) {
  Sponsored("ada", "");
  // The key is valid, so the 403 is about the report itself; the same endpoint without a key
  // answers 401 below.
  const auto refused = http_.PostForm(
      "/api/AccountAPI/Game_Result?username=ada&status=11&Gamestatus=Winner&tableno=ada2026", {}, {kTestApiKey, ""});
  EXPECT_EQ(Status(refused), 403);
  EXPECT_NE(Message(refused).find("results come from the game server"), std::string::npos) << Body(refused);
  EXPECT_EQ(Column("ada", "game_won"), 0);
  EXPECT_EQ(Status(http_.PostForm("/api/AccountAPI/Game_Result?username=ada", {}, {"", ""})), 401);
}

}  // namespace
}  // namespace ludo::testing
