// "BenchMember" with an amount: a bench account that holds the amount, credited through the ledger, and taken over
// (not credited twice) by the same name after a restart on the same database.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/store/ledger_check.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

struct Bench {
  std::string name;
  bool has_account = false;
  int amount = 0;
};

Bench BecomeBenchMember(std::uint16_t port, std::optional<int> amount) {
  auto guest = ConnectedGuest(port);
  protocol::ParamObject p;
  if (amount) p.PutInt("amount", *amount);
  Bench b;
  if (auto answer = guest->Call("BenchMember", p)) b.name = answer->params.GetUtfString("name");
  const auto detail = guest->Call("GetUserDetail");
  b.has_account = detail && detail->params.GetBool("status");
  if (b.has_account)
    b.amount = nlohmann::json::parse(detail->params.GetUtfString("userData"), nullptr, false).value("amount", -1);
  return b;
}

TEST(BenchMemberTest, AnAmountMakesAFundedAccountThatARestartTakesOverWithoutCreditingItTwice) {
  ServerProcess server;
  ASSERT_NE(server.port(), 0);
  const Bench funded = BecomeBenchMember(server.port(), 5000);
  EXPECT_EQ(funded.name, "bench#1");
  EXPECT_TRUE(funded.has_account);
  EXPECT_EQ(funded.amount, 5000);
  EXPECT_FALSE(BecomeBenchMember(server.port(), std::nullopt).has_account) << "without an amount no account";

  ASSERT_TRUE(server.Stop() == 0 && server.Restart());
  const Bench again = BecomeBenchMember(server.port(), 5000);
  EXPECT_EQ(again.name, "bench#1");
  EXPECT_EQ(again.amount, 5000);
  const auto check = server::store::CheckLedger(server.dir() + "/ludo.db");
  EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front());
  EXPECT_EQ(check.figures.balances, 5000) << "one account, credited once";
}

}  // namespace
}  // namespace ludo::testing
