// The admin command line: pending withdrawals listed, each decided once, pins given; exit 0 done, 1 refused, 2 bad
// line.
#include "server/app/admin_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "server/store/ledger_check.h"
#include "server/store/withdrawal_store.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::app {
namespace {

class AdminCommandTest : public store::TemporaryStoreTest {
 protected:
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    args.insert(args.end(), {"--db", path()});
    char* no_environment[] = {nullptr};
    return RunAdmin(args, no_environment, out_, err_);
  }
  // A pending withdrawal of the member, asked through the store as the service does.
  std::int64_t Withdraw(std::int64_t member, std::int32_t amount) {
    store::GroupCommitWriter writer(path());
    return store::WithdrawalStore(writer)
        .Request(member, amount, {1, 0}, "2026-03-10 12:00:00", "2026-03-10 00:00:00")
        .id;
  }
  std::ostringstream out_, err_;
};

TEST_F(AdminCommandTest, EachCommandExitsWithItsOutcome) {
  const std::int64_t ann = Seed("ann", 1000);
  const std::int64_t paid = Withdraw(ann, 300), returned = Withdraw(ann, 200);
  const std::string p = std::to_string(paid), r = std::to_string(returned);
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"withdrawals"}, 0, "2 pending withdrawals"},
      {{"approve", p}, 0, "paid out"},
      {{"approve", p}, 1, "already decided"},
      {{"reject", p}, 1, "already decided"},
      {{"reject", r}, 0, "back in the balance"},
      {{"approve", r}, 1, "already decided"},
      {{"approve", "999"}, 1, "no withdrawal 999"},
      {{"withdrawals"}, 0, "0 pending withdrawals"},
      {{"transfer-pins", "ann", "3", "--plan", "2", "--remark", "welcome"}, 0, "3 Silver pins to ann"},
      {{"transfer-pins", "nobody", "3"}, 1, "no member nobody"},
      {{"transfer-pins", "ann", "3", "--plan", "9"}, 1, "no plan 9"},
      {{"activate", "ann", "3"}, 0, "ann activated on Gold"},
      {{"activate", "ann", "9"}, 1, "no plan 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(Run(c.args), c.status) << out_.str() << err_.str();
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
  }
  EXPECT_EQ(store_->FindMemberById(ann)->amount, 700);
  const store::LedgerCheck check = store::CheckLedger(path());
  EXPECT_TRUE(check.ok()) << store::ProblemLines(check);
  EXPECT_EQ(check.figures.paid_out, 300);
  EXPECT_EQ(Count("SELECT count(*) FROM epins WHERE transfer_id IS NOT NULL"), 3);
}

TEST_F(AdminCommandTest, ABadCommandLineExitsTwoAndAMissingDatabaseOne) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"frob"},
                                             {"approve"},
                                             {"approve", "x"},
                                             {"approve", "0"},
                                             {"approve", "-3"},
                                             {"withdrawals", "extra"},
                                             {"transfer-pins", "ann"},
                                             {"transfer-pins", "ann", "0"},
                                             {"approve", "1", "--no-such-setting", "1"}}) {
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(err_.str().find("admin"), std::string::npos);
  }
  out_.str("");
  char* no_environment[] = {nullptr};
  EXPECT_EQ(RunAdmin({"withdrawals", "--db", dir_ + "/missing.db"}, no_environment, out_, err_), 1);
  EXPECT_NE(out_.str().find("no such database"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing.db"));
}

}  // namespace
}  // namespace ludo::server::app
