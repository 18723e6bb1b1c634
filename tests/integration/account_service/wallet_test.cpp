// The wallet and dashboard figures through the real service, added up from the member's ledger rows.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/integration/account_service/account_http.h"
#include "tests/integration/server/database_file.h"

namespace ludo::testing {
namespace {

using nlohmann::json;

class WalletTest : public AccountServiceTest {};

// The rows go straight into the database while the service runs, bypassing the store, so
// balance_after and the member's amount have to be kept in step by hand: 500, 300, 250, 300, 307.
TEST_F(WalletTest, TheFiguresAreTheBalanceAndTheWithdrawalsOfTheLedger) {
  const Credentials ada{kTestApiKey, Member("ada")};
  // Bob must exist before the SQL runs: INSERT from a SELECT that finds no member adds no row and
  // raises no error, and the check against foreign rows would then prove nothing.
  Member("bob");
  DatabaseFile db(server_.dir() + "/ludo.db");
  // Ada won 500, reserved 200 and 50 for withdrawals, had the 50 back, and earned 7 from her team; Bob's
  // rows are not hers.
  db.Exec(
      "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, 500, 500, 'prize' FROM members "
      "WHERE username = 'ada';"
      "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, -200, 300, 'withdrawal_reserve' FROM members "
      "WHERE username = 'ada';"
      "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, -50, 250, 'withdrawal_reserve' FROM members "
      "WHERE username = 'ada';"
      "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, 50, 300, 'withdrawal_return' FROM "
      "members WHERE username = 'ada';"
      "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, 7, 307, 'level_income' FROM members "
      "WHERE username = 'ada';"
      "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT id, -90, 0, 'withdrawal_reserve' FROM members "
      "WHERE username = 'bob';"
      "UPDATE members SET amount = 307 WHERE username = 'ada';");

  const auto wallet = http_.Get("/api/BankTransferDetails/getwalletbalance?userid=ada", ada);
  // Asserted, because the parse below throws on a body that is not JSON.
  ASSERT_EQ(Status(wallet), 200) << Body(wallet);
  const json balance = json::parse(Body(wallet))["balance"];
  EXPECT_EQ(balance["netIncome"], "307");
  // 200 + 50 reserved less 50 returned leaves 200; counting Bob's 90 would give 290. Total income
  // is the balance plus that, 307 + 200 = 507, which is also the 500 prize and the 7 from the
  // team.
  EXPECT_EQ(balance["totalWithdraw"], "200");
  EXPECT_EQ(balance["totalIncome"], "507");
  EXPECT_EQ(balance["userID"], "ada");
  EXPECT_EQ(balance["otp"], "") << "one-time passwords never leave the service";
  EXPECT_EQ(balance["hdnotp"], "");
  // Pins the exact number of fields, so adding or dropping one in the answer fails here.
  EXPECT_EQ(balance.size(), 30u);

  const auto dashboard = http_.Get("/api/Dashboard/Details?userid=ada", ada);
  ASSERT_EQ(Status(dashboard), 200) << Body(dashboard);
  const json income = json::parse(Body(dashboard))["income"];
  // The dashboard must agree with the wallet, under keys that are spelled with a capital.
  EXPECT_EQ(income["NetIncome"], "307");
  EXPECT_EQ(income["WithdrawIncome"], "200");
  EXPECT_EQ(income["TotalIncome"], "507");
  EXPECT_EQ(income["LevelIncome"], "7");
}

}  // namespace
}  // namespace ludo::testing
