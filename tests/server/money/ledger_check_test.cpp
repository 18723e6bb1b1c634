// The ledger check on real SQLite files: a sound history holds, each kind of damage is named, nothing is written.
#include "server/store/ledger_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "server/store/migrations.h"
#include "tests/server/money/damaged_copy.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

// Builds one sound ledger history and shows that CheckLedger accepts it, names the damage done to
// copies of it and leaves the file unchanged. SetUp creates the history through the store in a
// fixed order, and the tests rely on the ids and amounts this gives. The damage is done with plain
// SQL on a copy, past the store's own rules, so the original stays sound from case to case. Two
// further tests without the fixture try files that are missing, foreign or written under an older
// schema.
constexpr const char* kNow = "2026-03-10 12:00:00";

// A file that cannot be opened gives an empty string, so a caller comparing two results must first
// make sure that there was something to read.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A history with every kind of row: seeds, a reward, a withdrawal, and a settled, a refunded and an open escrow.
class LedgerCheckTest : public TemporaryStoreTest {
 protected:
  void SetUp() override {
    TemporaryStoreTest::SetUp();
    ann_ = Seed("ann", 2000);
    bob_ = Seed("bob", 2000);
    ASSERT_EQ(store_->CollectReward(ann_, 100, kNow, "2026-03-09 12:00:00"), RewardOutcome::kCredited);
    ASSERT_TRUE(store_->ApplyLedger(bob_, -300, "withdrawal", "bank"));
    // The three escrows get the ids 1, 2 and 3 in this order, and the SQL and expected messages in
    // the damage cases name them by number.
    settled_ = *store_->OpenEscrow("settled", {{ann_, 500}, {bob_, 500}}, kNow).escrow_id;
    ASSERT_TRUE(store_->SettleEscrow(settled_, {{bob_, 900}}, bob_, kNow));
    refunded_ = *store_->OpenEscrow("refunded", {{ann_, 200}, {bob_, 200}}, kNow).escrow_id;
    ASSERT_TRUE(store_->RefundEscrow(refunded_, kNow));
    open_ = *store_->OpenEscrow("open", {{ann_, 400}, {bob_, 400}}, kNow).escrow_id;
  }
  // Damages a copy of the database with the statements and returns the copy's path.
  std::string DamagedCopy(const std::string& sql) {
    // The counter gives every copy a file name of its own, so a case does not start from the
    // damage of the one before. The qualified name is needed because this method hides the free
    // function.
    return store::DamagedCopy(db_.get(), dir_ + "/damaged-" + std::to_string(++copies_) + ".db", sql);
  }
  int copies_ = 0;
  std::int64_t ann_ = 0, bob_ = 0, settled_ = 0, refunded_ = 0, open_ = 0;
};

TEST_F(LedgerCheckTest, ASoundHistoryHoldsWithItsFigures) {
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
  const LedgerFigures& f = check.figures;
  EXPECT_EQ(f.outside, 2000 + 2000 + 100 - 300);
  EXPECT_EQ(f.open_escrow, 800);
  EXPECT_EQ(f.commission, 100);
  // The outside money is 3800; of that, 800 lies in the open escrow and 100 is commission, which
  // leaves 2900: ann 1200 and bob 1700.
  EXPECT_EQ(f.balances, 3800 - 800 - 100);
  EXPECT_EQ(f.members, 2);
  EXPECT_EQ(f.escrows, 3);
  EXPECT_EQ(f.open_escrows, 1);
  // Two seeds, the reward and the withdrawal; two fees and a prize; two fees and two refunds; two
  // fees of the open escrow. The commission is not a ledger row.
  EXPECT_EQ(f.ledger_rows, 4 + 3 + 4 + 2);
}

TEST_F(LedgerCheckTest, EachKindOfDamageIsNamed) {
  const struct {
    const char* what;
    std::string sql;
    // Other problems may be reported beside these, since one kind of damage often breaks several
    // rules. The prize row lost, for example, leaves bob's balance unexplained and escrow 1 with
    // 1000 in fees against a commission of 100.
    std::vector<const char*> named;  // fragments the problems must contain
  } cases[] = {
      {"a balance raised without a ledger row",
       "UPDATE members SET amount = amount + 1 WHERE username = 'ann'",
       {"(ann): balance", "money created"}},
      {"a prize row lost",
       "DELETE FROM ledger WHERE reason = 'prize'",
       {"(bob): balance", "prizes 0, level income 0 and commission 100 do not add up to its fees 1000"}},
      {"a row's balance after it rewritten",
       "UPDATE ledger SET balance_after = balance_after + 5 WHERE id = (SELECT min(id) FROM ledger WHERE reason = "
       "'prize')",
       {"balance after"}},
      {"the commission raised", "UPDATE house_commission SET amount = amount + 10", {"do not add up", "money created"}},
      {"a settled escrow marked open again",
       "UPDATE escrows SET state = 'open' WHERE match_name = 'settled'",
       {"open escrow 1 has a commission booked", "does not fit escrow 1 (open)"}},
      {"a refund paid twice, balance and all",
       "INSERT INTO ledger (member_id, delta, balance_after, reason, reference, escrow_id) SELECT member_id, delta, "
       "0, reason, reference, escrow_id FROM ledger WHERE reason = 'escrow_refund' LIMIT 1; "
       "UPDATE members SET amount = amount + 200 WHERE id = (SELECT member_id FROM ledger WHERE reason = "
       "'escrow_refund' LIMIT 1)",
       {"one escrow_refund row of 200 expected, found 2 adding up to 400", "money created"}},
      {"a seat's fee raised after it was paid",
       "UPDATE escrow_seats SET fee = fee + 100 WHERE escrow_id = 3",
       {"escrow 3, member 1: one entry_fee row of -500 expected, found 1 adding up to -400", "money created"}},
      {"a prize booked on the refunded escrow",
       "INSERT INTO ledger (member_id, delta, balance_after, reason, escrow_id) VALUES (1, 0, 0, 'prize', 2)",
       {"does not fit escrow 2 (refunded)"}},
      {"an open escrow's seats deleted",
       "DELETE FROM escrow_seats WHERE escrow_id = 3",
       {"escrow 3 has no seats", "does not fit escrow 3", "money lost"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LedgerCheck check = CheckLedger(DamagedCopy(c.sql));
    EXPECT_FALSE(check.ok());
    for (const char* fragment : c.named)
      EXPECT_NE(ProblemLines(check).find(fragment), std::string::npos) << fragment << "\n" << ProblemLines(check);
  }
}

TEST_F(LedgerCheckTest, ManyProblemsAreCountedBeyondTheListedOnes) {
  // Adds 150 members with balances of 1 to 150 and no ledger rows, so each one is a problem of its
  // own.
  const std::string damaged = DamagedCopy(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
      "INSERT INTO members (username, name, email, password_hash, sign_up_date_time, sign_up_date, amount) "
      "SELECT 'm' || i, 'm', 'm@x', 'h', 't', 1, i FROM n");
  const LedgerCheck check = CheckLedger(damaged);
  // The list stops at its limit while the rest is only counted, so the two together must give 150
  // balances and the one wrong total.
  EXPECT_EQ(check.problems.size(), LedgerCheck::kListedProblems);
  EXPECT_EQ(check.problems.size() + static_cast<std::size_t>(check.unlisted_problems), 151u);  // and the sum
}

TEST_F(LedgerCheckTest, TheCheckWritesNothing) {
  store_.reset();
  db_.reset();  // no connection left: the file alone holds the database
  const std::string before = FileBytes(path());
  // Without this, two failed reads would compare as equal and the test would pass for nothing.
  ASSERT_FALSE(before.empty());
  EXPECT_TRUE(CheckLedger(path()).ok());
  EXPECT_EQ(FileBytes(path()), before);
}

TEST(LedgerCheckFileTest, AMissingFileOrOneThatIsNoDatabaseCannotBeChecked) {
  // mkdtemp writes the generated name over the X characters, so this must be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/ludo-ledger-check-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  EXPECT_THROW(CheckLedger(dir + "/missing.db"), std::runtime_error);
  // SQLite by default creates a file that does not exist, so the check has to open it in a way
  // that leaves no new database behind.
  EXPECT_FALSE(std::filesystem::exists(dir + "/missing.db"));
  // The stream is a temporary that closes at the end of this statement, so the text is on file
  // before the check reads it.
  std::ofstream(dir + "/notes.txt") << "not a database, but long enough to have a header of its own..........";
  EXPECT_THROW(CheckLedger(dir + "/notes.txt"), std::runtime_error);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir + "/other.db").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE things (id INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // A valid SQLite file with the wrong tables is reported as a problem, whereas a file that cannot
  // be read as a database raises an exception.
  const LedgerCheck other = CheckLedger(dir + "/other.db");
  ASSERT_EQ(other.problems.size(), 1u);
  EXPECT_NE(other.problems[0].find("not a member database"), std::string::npos);
  std::filesystem::remove_all(dir);
}

// A database written before escrows existed: its ledger rows all come from outside matches.
TEST(LedgerCheckFileTest, ADatabaseFromBeforeEscrowsIsCheckedByItsBalances) {
  char tmpl[] = "/tmp/ludo-ledger-check-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string path = std::string(tmpl) + "/old.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Applies just the first four migrations, which gives the schema as it was before the escrow
  // tables.
  for (int version = 0; version < 4; ++version)
    ASSERT_EQ(sqlite3_exec(db, kMigrations[static_cast<std::size_t>(version)], nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO members (username, name, email, password_hash, sign_up_date_time, sign_up_date, "
                         "amount) VALUES ('old', 'old', 'o@x', 'h', 't', 1, 70); "
                         "INSERT INTO ledger (member_id, delta, balance_after, reason) VALUES (1, 70, 70, 'seed')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  EXPECT_TRUE(CheckLedger(path).ok());
  // The balance of 71 no longer matches the single ledger row of 70, so the older schema is really
  // checked and not waved through.
  sqlite3_exec(db, "UPDATE members SET amount = 71", nullptr, nullptr, nullptr);
  EXPECT_FALSE(CheckLedger(path).ok());
  sqlite3_close(db);
  std::filesystem::remove_all(tmpl);
}

}  // namespace
}  // namespace ludo::server::store
