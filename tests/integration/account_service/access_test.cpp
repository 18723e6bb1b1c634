// Who the account service answers: the API key, the bearer token and the member it names, for every
// member-scoped endpoint; and a service without a key refuses everything.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/account_service/account_http.h"

namespace ludo::testing {
namespace {

// A member-scoped endpoint: its path and query up to the member's name, and the form or query rest that
// follows (the member "ada", whose password stays "ada-password").
struct Endpoint {
  // Chooses between PostForm and Get in Send; `form` is used only when this is true.
  bool post;
  // Ends right after "userid=", so that the member's name can be appended as it is.
  const char* path;
  // Whatever has to come after the name in the query, starting with "&"; empty for most endpoints.
  const char* query_rest;
  httplib::Params form;
};

// A new member-scoped endpoint belongs in this table: one row puts it through the whole list of
// access cases. The values must be acceptable to the service, since two of the cases expect 200.
const Endpoint kMemberEndpoints[] = {
    {false, "/api/Dashboard/Details?userid=", "", {}},
    {false, "/api/BankTransferDetails/getwalletbalance?userid=", "", {}},
    {false, "/api/User/UserDetails?userid=", "", {}},
    {false, "/api/User/bank_details?userid=", "", {}},
    {true, "/api/User/UpdateUserDetails?userid=", "", {{"email", "ada@example.com"}, {"name", "Ada"}}},
    {true,
     "/api/User/UpdateBankDetails?userid=",
     "",
     {{"AccountNumber", "123456789"},
      {"HolderName", "Ada"},
      {"IFSC", "SBIN0001234"},
      {"BankName", "State Bank"},
      {"BranchName", "Pune"}}},
    {true, "/api/AccountAPI/Update_Password?userid=", "&oldpassword=ada-password&password=ada-password", {}},
    {false, "/api/BankTransferDetails/WithdrawlHistoryList?userid=", "", {}},
    {false, "/api/Funds/BindEwelate?userid=", "", {}},
    {false, "/api/Funds/DisplayFundsTransferByAdmin?userid=", "", {}},
    {false, "/api/Activation/Activation_History?userid=", "", {}},
    {false, "/api/MyTeam/BindDirectMembers?record=&userid=", "", {}},
    {false, "/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=", "", {}},
    {false, "/api/MyTeam/LevelCountList?userid=", "", {}},
    {false, "/api/MyTeam/GameDetails?record=1&userid=", "", {}},
    {false, "/api/HelpDesk/helpDesk?userid=", "", {}},
};

// Joins path, member and rest: "…Update_Password?userid=" with "ada" becomes
// "…?userid=ada&oldpassword=ada-password&password=ada-password". An empty member leaves "userid="
// with no value, which is the 400 case.
httplib::Result Send(AccountHttp& http, const Endpoint& e, const std::string& member, const Credentials& c) {
  const std::string target = e.path + member + e.query_rest;
  return e.post ? http.PostForm(target, e.form, c) : http.Get(target, c);
}

const char* const kWalletPath = "/api/BankTransferDetails/getwalletbalance?userid=";

class AccessTest : public AccountServiceTest {};

TEST_F(AccessTest, EveryMemberEndpointChecksKeyThenTokenThenTheNamedMember) {
  const std::string ada = Member("ada");
  const std::string bob = Member("bob");
  struct Case {
    const char* what;
    Credentials credentials;
    std::string member;
    int status;
  };
  // 401 means that the key or token is not accepted, 403 that the token is good but belongs to
  // someone other than the named member, and 400 that no member is named. An unknown name gets the
  // same 403 as another member's, so the status does not tell which names exist. The wrong key has
  // the right length and differs in its last digit; the short one is a true prefix, so both a
  // partial and a prefix match would show.
  const Case cases[] = {
      {"key, own token", {kTestApiKey, ada}, "ada", 200},
      {"the name in another letter case", {kTestApiKey, ada}, "ADA", 200},
      {"no key", {"", ada}, "ada", 401},
      {"a wrong key", {"K3Y0F7HE4CC0UN7SERV1CE000029", ada}, "ada", 401},
      {"a key cut short", {"K3Y0F7HE4CC0UN7SERV1CE00002", ada}, "ada", 401},
      {"no token", {kTestApiKey, ""}, "ada", 401},
      {"a made-up token", {kTestApiKey, std::string(64, 'a')}, "ada", 401},
      {"another member's token", {kTestApiKey, bob}, "ada", 403},
      {"a member that does not exist", {kTestApiKey, ada}, "nobody", 403},
      {"no member named", {kTestApiKey, ada}, "", 400},
  };
  // 16 endpoints by 10 cases: 160 requests to one server, with the same two sessions throughout.
  for (const Endpoint& e : kMemberEndpoints) {
    const char* path = e.path;
    for (const Case& c : cases) {
      const auto answer = Send(http_, e, c.member, c.credentials);
      EXPECT_EQ(Status(answer), c.status) << path << ": " << c.what << ": " << Body(answer);
      // A missing answer has already failed the status check as 0 and has no body to read.
      if (!answer || answer->status == 200) continue;
      // The last argument turns parse errors into a discarded value instead of an exception, so a
      // body that is not JSON fails the check below and the loop goes on.
      const auto body = nlohmann::json::parse(answer->body, nullptr, false);
      EXPECT_TRUE(body.is_object() && body.contains("message")) << path << ": " << c.what << ": " << answer->body;
    }
  }
}

TEST_F(AccessTest, AnEndedSessionIsRefusedAtOnce) {
  const std::string ada = Member("ada");
  const std::string path = std::string(kWalletPath) + "ada";
  // Shows that the token works first, so the later 401 can come only from the ended session.
  ASSERT_EQ(Status(http_.Get(path, {kTestApiKey, ada})), 200);
  // The session ends over the member's game connection, the newest in members_, while the web
  // request keeps sending the same token.
  ASSERT_TRUE(members_.back()->Call("EndSession"));
  EXPECT_EQ(Status(http_.Get(path, {kTestApiKey, ada})), 401);
}

class UnconfiguredServiceTest : public AccountServiceTest {
 protected:
  // This flag lands behind the test key that WithService puts in front, so the test relies on the
  // later, empty one winning.
  UnconfiguredServiceTest() : AccountServiceTest({"--api-key="}) {}
};

TEST_F(UnconfiguredServiceTest, EveryRequestIsRefusedWith503AndHealthStillAnswers) {
  const std::string ada = Member("ada");
  // The token is valid and the key is left out, yet the answer is 503 rather than 401: the missing
  // setup is reported before credentials matter.
  const auto answer = http_.Get(std::string(kWalletPath) + "ada", {"", ada});
  EXPECT_EQ(Status(answer), 503);
  EXPECT_EQ(nlohmann::json::parse(Body(answer), nullptr, false).value("message", ""), "account service not configured");
  EXPECT_EQ(Status(http_.Get("/health", {})), 200);
}

}  // namespace
}  // namespace ludo::testing
