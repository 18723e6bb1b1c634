// The check-ledger command line: exit 0 when the ledger holds, 1 with what is wrong, 2 on a bad command line.
#include "server/app/check_ledger_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/server/store/temporary_store.h"

namespace ludo::server::app {
namespace {

// Runs the check-ledger command in-process and compares its exit status and report with a ledger
// whose figures are known. Run empties both streams before it passes the arguments on, so a check
// reads one run's output. The second test goes from a sound ledger to a damaged one in a single
// database, so its steps must keep their order.
class CheckLedgerCommandTest : public store::TemporaryStoreTest {
 protected:
  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunCheckLedger(args, out_, err_);
  }
  std::ostringstream out_, err_;
};

TEST_F(CheckLedgerCommandTest, ABadCommandLineExitsTwo) {
  // An option without a value, an empty value, an unknown option, a bare path and an extra
  // argument are all refused.
  const std::vector<std::vector<std::string>> bad = {
      {}, {"--db"}, {"--db="}, {"--database", path()}, {path()}, {"--db", path(), "extra"}};
  for (const auto& args : bad) {
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args.front());
    EXPECT_NE(err_.str().find("check-ledger"), std::string::npos);
    EXPECT_EQ(out_.str(), "");
  }
  // Help that was asked for is a success and goes to the normal output, unlike the usage errors
  // above.
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out_.str().find("--db FILE"), std::string::npos);
}

TEST_F(CheckLedgerCommandTest, ExitsZeroWhenTheLedgerHoldsAndOneWithWhatIsWrong) {
  const std::int64_t ann = Seed("ann", 1000), bob = Seed("bob", 1000);
  // 500 from each leaves balances of 500 + 500 and 1000 in escrow, so the total stays 2000.
  const std::int64_t escrow = *store_->OpenEscrow("table", {{ann, 500}, {bob, 500}}, "2026-03-10 12:00:00").escrow_id;
  for (const auto& args : std::vector<std::vector<std::string>>{{"--db", path()}, {"--db=" + path()}}) {
    EXPECT_EQ(Run(args), 0) << out_.str();
    EXPECT_NE(out_.str().find("balances 1000 + open escrow 1000 + house commission 0 + reserved 0 + paid out 0 = 2000"), std::string::npos)
        << out_.str();
    EXPECT_NE(out_.str().find("ledger holds"), std::string::npos);
  }
  // Ann gets 950 of the 1000; the other 50 must be accounted for as well, or it would show up as a
  // further problem below.
  ASSERT_TRUE(store_->SettleEscrow(escrow, {{ann, 950}}, ann, "2026-03-10 12:30:00"));
  // Goes past the store and writes no ledger row: bob's 500 becomes 493. That makes two problems,
  // his balance against his rows and a total that is 7 short.
  store::Statement(db_.get(), "UPDATE members SET amount = amount - 7 WHERE username = 'bob'").Step();
  EXPECT_EQ(Run({"--db", path()}), 1);
  EXPECT_NE(out_.str().find("member 2 (bob): balance 493, but its ledger rows add up to 500"), std::string::npos)
      << out_.str();
  EXPECT_NE(out_.str().find("money lost"), std::string::npos);
  EXPECT_NE(out_.str().find("ledger does NOT hold: 2 problems"), std::string::npos);
  // A database that cannot be opened exits 1, not 2, as the command line itself was sound.
  EXPECT_EQ(Run({"--db", dir_ + "/missing.db"}), 1);
  EXPECT_NE(out_.str().find("cannot check"), std::string::npos);
}

}  // namespace
}  // namespace ludo::server::app
