// Withdrawals on a real file: reserved within the limits, paid or returned once, money conserved, damage named.
#include <gtest/gtest.h>

#include <atomic>

#include "server/store/ledger_check.h"
#include "server/store/pin_store.h"
#include "server/store/withdrawal_store.h"
#include "tests/server/money/damaged_copy.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"
#include "tests/support/run_together.h"

namespace ludo::server::store {
namespace {

// A request takes the amount off the member's balance at once and holds it as a reserve; an
// approval then turns the reserve into a payout, and a rejection puts it back. The tests send
// requests and decisions through a WithdrawalStore over a GroupCommitWriter, and read the results
// over a separate read-only connection. Holds runs the ledger check on the file and returns its
// figures, so a test can follow the money from one stage to the next.
constexpr const char* kNow = "2026-03-10 12:00:00";
constexpr const char* kToday = "2026-03-10 00:00:00";
// The least a request may ask, then the most a member may ask in a day: 99 is refused below, and
// so is 5001.
constexpr WithdrawalLimits kLimits{100, 5000};

class WithdrawalTest : public TemporaryStoreTest {
 protected:
  void SetUp() override {
    TemporaryStoreTest::SetUp();
    ann_ = Seed("ann", 3000);
    bob_ = Seed("bob", 10000);
    writer_ = std::make_unique<GroupCommitWriter>(path());
    reader_ = std::make_unique<SqliteConnection>(path(), SqliteConnection::Mode::kReadOnly, 1000);
    withdrawals_ = std::make_unique<WithdrawalStore>(*writer_);
  }
  void TearDown() override {
    // The store goes before the writer it was built on, and both writer and reader are gone before
    // the base fixture tears down.
    withdrawals_.reset();
    reader_.reset();
    writer_.reset();
    TemporaryStoreTest::TearDown();
  }
  std::int64_t Balance(std::int64_t member) { return *PinStore::NetBalance(*reader_, member); }
  // The check's figures, after failing the test when the ledger does not hold.
  LedgerFigures Holds() {
    const LedgerCheck check = CheckLedger(path());
    EXPECT_TRUE(check.ok()) << ProblemLines(check);
    return check.figures;
  }
  WithdrawalRequest Ask(std::int64_t member, std::int32_t amount) {
    return withdrawals_->Request(member, amount, kLimits, kNow, kToday);
  }

  std::int64_t ann_ = 0, bob_ = 0;
  std::unique_ptr<GroupCommitWriter> writer_;
  std::unique_ptr<SqliteConnection> reader_;
  std::unique_ptr<WithdrawalStore> withdrawals_;
};

TEST_F(WithdrawalTest, AReserveIsPaidOrReturnedOnceWithTheMoneyAccountedFor) {
  // Ann's balance drops at the request, not at the approval: 3000 - 1000 - 500 = 1500.
  const auto paid = Ask(ann_, 1000), returned = Ask(ann_, 500);
  ASSERT_EQ(paid.outcome, WithdrawalOutcome::kReserved);
  ASSERT_EQ(returned.outcome, WithdrawalOutcome::kReserved);
  EXPECT_EQ(returned.balance_after, 1500);
  LedgerFigures f = Holds();
  EXPECT_EQ(f.reserved, 1500);
  // 13000 is the 3000 and 10000 seeded: a reserve leaves the balances but not the total.
  EXPECT_EQ(f.balances + f.reserved, 13000);
  ASSERT_EQ(WithdrawalStore::Pending(*reader_).size(), 2u);

  EXPECT_EQ(withdrawals_->Approve(paid.id, kNow), DecisionOutcome::kDone);
  EXPECT_EQ(withdrawals_->Reject(returned.id, kNow), DecisionOutcome::kDone);
  // Only the rejected 500 comes back: 1500 + 500 = 2000. The approved 1000 moves from reserved to
  // paid_out, so balances of 12000 and the payout still make 13000.
  EXPECT_EQ(Balance(ann_), 2000);
  f = Holds();
  EXPECT_EQ(f.reserved, 0);
  EXPECT_EQ(f.paid_out, 1000);
  EXPECT_EQ(f.balances + f.paid_out, 13000);

  // Each decision happens once: again, the other way, or on no withdrawal at all is refused.
  EXPECT_EQ(withdrawals_->Approve(paid.id, kNow), DecisionOutcome::kAlreadyDecided);
  EXPECT_EQ(withdrawals_->Reject(paid.id, kNow), DecisionOutcome::kAlreadyDecided);
  EXPECT_EQ(withdrawals_->Approve(returned.id, kNow), DecisionOutcome::kAlreadyDecided);
  EXPECT_EQ(withdrawals_->Reject(returned.id, kNow), DecisionOutcome::kAlreadyDecided);
  EXPECT_EQ(withdrawals_->Approve(999, kNow), DecisionOutcome::kNotFound);
  EXPECT_EQ(Balance(ann_), 2000);
  Holds();

  const auto history = WithdrawalStore::History(*reader_, ann_, 50);
  ASSERT_EQ(history.size(), 2u);
  EXPECT_EQ(history[0].state, "rejected");  // newest first
  EXPECT_EQ(history[1].state, "paid");
  EXPECT_EQ(history[1].amount, 1000);
  EXPECT_EQ(history[1].username, "ann");
}

TEST_F(WithdrawalTest, RequestsOutsideTheLimitsOrTheBalanceMoveNothing) {
  // 3001 lies within the daily maximum, so ann's balance is what stops it; 5001 lies within bob's
  // balance, so the maximum does. The unknown member asks for a permitted 100, which leaves no
  // other ground for the refusal.
  const struct {
    std::int64_t member;
    std::int32_t amount;
    WithdrawalOutcome outcome;
  } cases[] = {
      {ann_, 0, WithdrawalOutcome::kBelowMinimum},         {ann_, -100, WithdrawalOutcome::kBelowMinimum},
      {ann_, 99, WithdrawalOutcome::kBelowMinimum},        {ann_, 3001, WithdrawalOutcome::kOverBalance},
      {bob_, 5001, WithdrawalOutcome::kAboveDailyMaximum}, {999, 100, WithdrawalOutcome::kNoMember},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(Ask(c.member, c.amount).outcome, c.outcome);
  }
  EXPECT_EQ(Balance(ann_), 3000);
  EXPECT_EQ(Balance(bob_), 10000);
  EXPECT_EQ(Holds().withdrawals, 0);
}

TEST_F(WithdrawalTest, TheDailyMaximumCountsTodaysRequestsButNotRejectedOnes) {
  const auto first = Ask(bob_, 4000);
  ASSERT_EQ(first.outcome, WithdrawalOutcome::kReserved);
  // 4000 + 1001 passes 5000 by one, and left_today tells the 1000 that would still be accepted.
  const auto over = Ask(bob_, 1001);
  EXPECT_EQ(over.outcome, WithdrawalOutcome::kAboveDailyMaximum);
  EXPECT_EQ(over.left_today, 1000);
  EXPECT_EQ(Ask(bob_, 1000).outcome, WithdrawalOutcome::kReserved);
  ASSERT_EQ(withdrawals_->Reject(first.id, kNow), DecisionOutcome::kDone);
  // The rejection takes 4000 off the day's count, leaving 1000, so another 4000 reaches the 5000
  // exactly.
  EXPECT_EQ(Ask(bob_, 4000).outcome, WithdrawalOutcome::kReserved);
  // A new day starts counting afresh.
  EXPECT_EQ(withdrawals_->Request(bob_, 1000, kLimits, "2026-03-11 08:00:00", "2026-03-11 00:00:00").outcome,
            WithdrawalOutcome::kReserved);
  Holds();
}

TEST_F(WithdrawalTest, ManyThreadsAskingAtOnceNeverPassTheBalance) {
  std::atomic<int> reserved{0};
  ::ludo::testing::RunTogether(8, [&](int) {
    // 320 requests of 100 compete for 3000. The daily maximum of 5000 stays out of reach, so the
    // balance decides how many succeed.
    for (int i = 0; i < 40; ++i)
      if (Ask(ann_, 100).outcome == WithdrawalOutcome::kReserved) ++reserved;
  });
  EXPECT_EQ(reserved.load(), 30);  // 3000 in steps of 100, whoever asks first
  EXPECT_EQ(Balance(ann_), 0);
  const LedgerFigures f = Holds();
  EXPECT_EQ(f.reserved, 3000);
  // Requests that arrived while a batch committed were committed together.
  EXPECT_LT(writer_->committed_batches(), writer_->committed_writes());
}

TEST_F(WithdrawalTest, EachKindOfWithdrawalDamageIsNamed) {
  // The SQL below names rows by number and so depends on this order: withdrawals 1 and 2 are
  // ann's, 3 is bob's, and bob is member 2.
  const auto paid = Ask(ann_, 1000), pending = Ask(ann_, 300), rejected = Ask(bob_, 200);
  ASSERT_EQ(withdrawals_->Approve(paid.id, kNow), DecisionOutcome::kDone);
  ASSERT_EQ(withdrawals_->Reject(rejected.id, kNow), DecisionOutcome::kDone);
  ASSERT_EQ(pending.outcome, WithdrawalOutcome::kReserved);
  Holds();
  // One change may upset several checks, and each fragment listed has to appear. Raising the
  // pending 300 to 400 counts 100 that the ledger did not reserve, hence money created; marking it
  // rejected without a return leaves 300 neither reserved nor credited, hence money lost. The
  // doubled return raises the member's balance along with the ledger, so the case looks for the
  // row's missing link to a withdrawal.
  const struct {
    const char* what;
    const char* sql;
    std::vector<const char*> named;
  } cases[] = {
      {"a reserve made smaller",
       "UPDATE ledger SET delta = -200 WHERE id = (SELECT reserve_ledger_id FROM withdrawals "
       "WHERE id = 2)",
       {"withdrawal 2 of 300: its reserve row", "(ann): balance"}},
      {"a pending amount raised",
       "UPDATE withdrawals SET amount = 400 WHERE id = 2",
       {"withdrawal 2 of 400: its reserve row", "money created"}},
      {"a rejection without its return",
       "UPDATE withdrawals SET state = 'rejected' WHERE id = 2",
       {"rejected withdrawal 2 of 300: its closing row", "money lost"}},
      {"a paid withdrawal marked pending again",
       "UPDATE withdrawals SET state = 'pending' WHERE id = 1",
       {"pending withdrawal 1 has a closing row"}},
      {"a payout row unlinked",
       "UPDATE withdrawals SET close_ledger_id = NULL WHERE id = 1",
       {"paid withdrawal 1 of 1000: its closing row", "belongs to no withdrawal"}},
      {"a return credited twice",
       "INSERT INTO ledger (member_id, delta, balance_after, reason) SELECT member_id, delta, balance_after + delta, "
       "reason FROM ledger WHERE reason = 'withdrawal_return'; UPDATE members SET amount = amount + 200 WHERE id = 2",
       {"(withdrawal_return, 200, member 2) belongs to no withdrawal"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Static, so the count carries on from case to case and the copies are named w1.db, w2.db and
    // so on.
    static int copies = 0;
    const LedgerCheck check =
        CheckLedger(DamagedCopy(db_.get(), dir_ + "/w" + std::to_string(++copies) + ".db", c.sql));
    EXPECT_FALSE(check.ok());
    for (const char* fragment : c.named)
      EXPECT_NE(ProblemLines(check).find(fragment), std::string::npos) << fragment << "\n" << ProblemLines(check);
  }
}

}  // namespace
}  // namespace ludo::server::store
