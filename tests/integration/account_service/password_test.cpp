// The password change through the real service: the old password checked, the new one logs in, every other
// session ends and the asking one stays; passwords with & = # and spaces arrive whole, in the body or the query.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/account_service/account_http.h"
#include "tests/integration/server/support/raw_connection.h"

namespace ludo::testing {
namespace {

constexpr char kWallet[] = "/api/BankTransferDetails/getwalletbalance?userid=ada";
constexpr char kChange[] = "/api/AccountAPI/Update_Password";

class PasswordTest : public AccountServiceTest {
 protected:
  // A password login on a new connection: its session token, or empty when refused.
  std::string LoginToken(const std::string& password) {
    auto guest = ConnectedGuest(server_.port());
    const auto answer = guest->Call("Login", LoginParams("ada", password));
    return answer ? answer->params.GetUtfString("sessionToken") : "";
  }
};

TEST_F(PasswordTest, TheChangeChecksTheOldPasswordAndEndsEveryOtherSession) {
  const Credentials phone{kTestApiKey, Member("ada")};
  const Credentials tablet{kTestApiKey, LoginToken("ada-password")};
  ASSERT_FALSE(tablet.token.empty());
  const std::string fresh = "n3w & = # pass word";

  const auto wrong = http_.PostForm(kChange, {{"userid", "ada"}, {"oldpassword", "not-it"}, {"password", fresh}}, phone);
  EXPECT_EQ(Status(wrong), 400) << Body(wrong);
  const auto too_short = http_.PostForm(kChange, {{"userid", "ada"}, {"oldpassword", "ada-password"}, {"password", "five5"}}, phone);
  EXPECT_EQ(Status(too_short), 400) << Body(too_short);
  EXPECT_EQ(Status(http_.Get(kWallet, tablet)), 200) << "a refused change ends nothing";

  const auto changed =
      http_.PostForm(kChange, {{"userid", "ada"}, {"oldpassword", "ada-password"}, {"password", fresh}}, phone);
  EXPECT_EQ(Status(changed), 200) << Body(changed);
  EXPECT_EQ(Body(changed), "Password changed.");
  EXPECT_EQ(Status(http_.Get(kWallet, phone)), 200) << "the asking session stays";
  EXPECT_EQ(Status(http_.Get(kWallet, tablet)), 401) << "every other session ends";
  EXPECT_FALSE(ZoneLogin(server_.port(), "ada", tablet.token).accepted);
  EXPECT_TRUE(LoginToken("ada-password").empty()) << "the old password no longer logs in";
  EXPECT_FALSE(LoginToken(fresh).empty()) << "the new one does, with its & = # and spaces";
}

TEST_F(PasswordTest, TheQueryFormOfTheChangeWorksAsTheBodyDoes) {
  const Credentials phone{kTestApiKey, Member("ada")};
  const std::string query = std::string(kChange) + "?userid=ada&oldpassword=ada-password&password=" +
                            httplib::detail::encode_query_param("q&u=e#ry 1");
  const auto changed = http_.PostForm(query, {}, phone);
  EXPECT_EQ(Status(changed), 200) << Body(changed);
  EXPECT_FALSE(LoginToken("q&u=e#ry 1").empty());
  EXPECT_EQ(server_.ReadLog().find("oldpassword"), std::string::npos) << "the log never carries the query";
}

}  // namespace
}  // namespace ludo::testing
