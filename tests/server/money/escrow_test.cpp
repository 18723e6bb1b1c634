// The escrow of a match on a real SQLite file: fees in, prizes and commission out, refunds, and what is refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "server/store/ledger_check.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

// Exercises opening, settling and refunding escrows through the store, then looks at the results
// from several sides: member records, raw row counts and CheckLedger. An escrow takes the fees out
// of the balances when it opens and is closed once, by a settlement or a refund. A settlement pays
// the listed payouts and leaves the rest of the pool to the house. Most tests end with
// ExpectLedgerHolds, so an operation that gives the right balances but wrong rows still fails.
constexpr const char* kNow = "2026-03-10 12:00:00";

class EscrowTest : public TemporaryStoreTest {
 protected:
  std::int32_t Balance(std::int64_t id) { return store_->FindMemberById(id)->amount; }
  // The condition is pasted into the SQL as it stands, so it must be a complete WHERE expression.
  std::int64_t Rows(const std::string& where) { return Count("SELECT count(*) FROM ledger WHERE " + where); }
  void ExpectLedgerHolds() {
    const LedgerCheck check = CheckLedger(path());
    EXPECT_TRUE(check.ok()) << ProblemLines(check);
  }
};

TEST_F(EscrowTest, FeesMoveInAndThePrizeLessCommissionGoesToTheWinner) {
  const std::int64_t ann = Seed("ann", 1000), bob = Seed("bob", 700);
  const EscrowOpening opening = store_->OpenEscrow("table-1", {{ann, 500}, {bob, 500}}, kNow);
  ASSERT_TRUE(opening.escrow_id);
  EXPECT_TRUE(opening.short_of_funds.empty());
  EXPECT_EQ(Balance(ann), 500);
  EXPECT_EQ(Balance(bob), 200);
  // The match name given at opening ends up as the reference of both fee rows.
  EXPECT_EQ(Rows("reason = 'entry_fee' AND delta = -500 AND reference = 'table-1'"), 2);
  EXPECT_EQ(CheckLedger(path()).figures.open_escrow, 1000);
  ExpectLedgerHolds();

  // The commission is not passed in: it is what the payouts leave of the pool, here 1000 - 900 =
  // 100.
  ASSERT_TRUE(store_->SettleEscrow(*opening.escrow_id, {{ann, 900}}, ann, kNow));
  EXPECT_EQ(Balance(ann), 1400);
  EXPECT_EQ(Balance(bob), 200);
  EXPECT_EQ(Count("SELECT amount FROM house_commission"), 100);
  // SQLite yields 1 or 0 for the whole condition, so a single number checks the state and the
  // closing time of the one escrow in the table.
  EXPECT_EQ(Count("SELECT state = 'settled' AND closed_at = '" + std::string(kNow) + "' FROM escrows"), 1);
  const MemberRecord winner = *store_->FindMemberById(ann), loser = *store_->FindMemberById(bob);
  EXPECT_EQ(winner.total_games, 1);
  EXPECT_EQ(winner.game_won, 1);
  EXPECT_EQ(loser.total_games, 1);
  EXPECT_EQ(loser.game_won, 0);
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok());
  EXPECT_EQ(check.figures.open_escrow, 0);
  EXPECT_EQ(check.figures.commission, 100);
  // 1400 + 200 in balances; with the commission of 100 that is the 1700 the two started with.
  EXPECT_EQ(check.figures.balances, 1600);
}

TEST_F(EscrowTest, OneSeatShortOfFundsMovesNothingAndIsNamed) {
  // One member is a single unit short of the fee, and one id belongs to nobody. Both are reported
  // the same way, in seat order, and ann's sufficient balance must stay untouched.
  const std::int64_t ann = Seed("ann", 1000), poor = Seed("poor", 499), nobody = ann + 100;
  const EscrowOpening opening = store_->OpenEscrow("table-2", {{ann, 500}, {poor, 500}, {nobody, 500}}, kNow);
  EXPECT_FALSE(opening.escrow_id);
  EXPECT_EQ(opening.short_of_funds, (std::vector<std::int64_t>{poor, nobody}));
  EXPECT_EQ(Balance(ann), 1000);
  EXPECT_EQ(Balance(poor), 499);
  // Counts cannot be negative, so a sum of 0 means that both tables are empty.
  EXPECT_EQ(Count("SELECT count(*) FROM escrows") + Count("SELECT count(*) FROM escrow_seats"), 0);
  EXPECT_EQ(Rows("escrow_id IS NOT NULL"), 0);
  ExpectLedgerHolds();
}

TEST_F(EscrowTest, SeatsThatCannotBeAnEscrowAreAProgrammingError) {
  const std::int64_t ann = Seed("ann", 1000);
  // No seats, a negative fee and a member seated twice raise an exception, unlike a lack of funds,
  // which is an ordinary answer in the returned opening.
  EXPECT_THROW(store_->OpenEscrow("t", {}, kNow), std::invalid_argument);
  EXPECT_THROW(store_->OpenEscrow("t", {{ann, -1}}, kNow), std::invalid_argument);
  EXPECT_THROW(store_->OpenEscrow("t", {{ann, 100}, {ann, 100}}, kNow), std::invalid_argument);
  EXPECT_EQ(Balance(ann), 1000);
  EXPECT_EQ(Count("SELECT count(*) FROM escrows"), 0);
}

TEST_F(EscrowTest, RefusedSettlementsChangeNothing) {
  const std::int64_t ann = Seed("ann", 1000), bob = Seed("bob", 1000), stranger = Seed("stranger", 0);
  const std::int64_t escrow = *store_->OpenEscrow("table-3", {{ann, 500}, {bob, 500}}, kNow).escrow_id;
  // The first case is one above the pool, 900 + 101 = 1001. The last adds up to exactly 1000, so a
  // check of the total alone would let it through; the negative amount itself has to be refused.
  const struct {
    const char* what;
    std::vector<EscrowPayout> payouts;
  } cases[] = {
      {"payouts above the escrow", {{ann, 900}, {bob, 101}}},
      {"a payout to a member without a seat", {{stranger, 10}}},
      {"a negative payout", {{ann, 1100}, {bob, -100}}},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(store_->SettleEscrow(escrow, c.payouts, ann, kNow)) << c.what;
    // The fees stay in the escrow after each refusal, so the three balances remain 500 + 500 + 0.
    EXPECT_EQ(Balance(ann) + Balance(bob) + Balance(stranger), 1000) << c.what;
    EXPECT_EQ(Count("SELECT count(*) FROM house_commission"), 0) << c.what;
    EXPECT_EQ(store_->FindMemberById(ann)->total_games, 0) << c.what;
  }
  EXPECT_FALSE(store_->SettleEscrow(escrow + 1, {}, ann, kNow)) << "no such escrow";
  // Succeeds only because the refusals above left the escrow open.
  EXPECT_TRUE(store_->SettleEscrow(escrow, {{ann, 1000}}, ann, kNow)) << "the whole pool, no commission";
  EXPECT_EQ(Count("SELECT amount FROM house_commission"), 0);
  ExpectLedgerHolds();
}

TEST_F(EscrowTest, AClosedEscrowCannotBeSettledOrRefundedAgain) {
  const std::int64_t ann = Seed("ann", 2000), bob = Seed("bob", 2000);
  const std::int64_t settled = *store_->OpenEscrow("settled", {{ann, 500}, {bob, 500}}, kNow).escrow_id;
  const std::int64_t refunded = *store_->OpenEscrow("refunded", {{ann, 300}, {bob, 300}}, kNow).escrow_id;
  ASSERT_TRUE(store_->SettleEscrow(settled, {{bob, 950}}, bob, kNow));
  ASSERT_TRUE(store_->RefundEscrow(refunded, kNow));
  // ann pays 500 and 300 and gets 300 back: 1500. bob does the same and wins 950: 2450.
  EXPECT_EQ(Balance(ann), 1500);
  EXPECT_EQ(Balance(bob), 2450);
  for (const std::int64_t escrow : {settled, refunded}) {
    EXPECT_FALSE(store_->SettleEscrow(escrow, {{bob, 1}}, bob, kNow)) << escrow;
    EXPECT_FALSE(store_->RefundEscrow(escrow, kNow)) << escrow;
  }
  EXPECT_EQ(Balance(ann), 1500);
  EXPECT_EQ(Balance(bob), 2450);
  EXPECT_EQ(store_->FindMemberById(bob)->game_won, 1);
  EXPECT_EQ(store_->FindMemberById(bob)->total_games, 1) << "a refunded match is no game played";
  EXPECT_EQ(Rows("reason = 'escrow_refund' AND delta = 300"), 2);
  ExpectLedgerHolds();
}

TEST_F(EscrowTest, AForfeitedFeeStaysInTheEscrowAndGoesToTheWinner) {
  const std::int64_t a = Seed("a", 500), b = Seed("b", 500), c = Seed("c", 500), d = Seed("d", 500);
  const std::int64_t escrow = *store_->OpenEscrow("four", {{a, 500}, {b, 500}, {c, 500}, {d, 500}}, kNow).escrow_id;
  // d was kicked after missing its turns: it keeps its seat in the escrow, and the game counts for it.
  ASSERT_TRUE(store_->SettleEscrow(escrow, {{c, 1800}}, c, kNow));
  // The pool is 4 x 500 = 2000; c receives 1800 and the remaining 200 is commission, while d gets
  // nothing back.
  EXPECT_EQ(Balance(c), 1800);
  EXPECT_EQ(Balance(d), 0);
  EXPECT_EQ(store_->FindMemberById(d)->total_games, 1);
  ExpectLedgerHolds();
}

TEST_F(EscrowTest, APrizeThatWouldOverflowABalanceIsRefusedWhole) {
  const std::int64_t rich = Seed("rich", INT32_MAX - 100), ann = Seed("ann", 1000);
  const std::int64_t escrow = *store_->OpenEscrow("big", {{rich, 500}, {ann, 500}}, kNow).escrow_id;
  // The fee leaves rich at INT32_MAX - 600, so a prize of 700 would pass the limit by 100. The
  // payouts total 800 of 1000, so the pool is not the reason for the refusal. ann is listed first
  // so that a credit precedes the failing one.
  EXPECT_FALSE(store_->SettleEscrow(escrow, {{ann, 100}, {rich, 700}}, rich, kNow));
  EXPECT_EQ(Balance(ann), 500) << "the credit before the refused one was rolled back";
  EXPECT_TRUE(store_->RefundEscrow(escrow, kNow));
  EXPECT_EQ(Balance(rich), INT32_MAX - 100);
  ExpectLedgerHolds();
}

TEST_F(EscrowTest, OpenEscrowsAreRefundedOnceAcrossAReopenOfTheFile) {
  const std::int64_t ann = Seed("ann", 1000), bob = Seed("bob", 1000);
  const std::int64_t first = *store_->OpenEscrow("one", {{ann, 100}, {bob, 100}}, kNow).escrow_id;
  store_->OpenEscrow("two", {{ann, 200}, {bob, 200}}, kNow);
  const std::int64_t settled = *store_->OpenEscrow("three", {{ann, 400}, {bob, 400}}, kNow).escrow_id;
  ASSERT_TRUE(store_->SettleEscrow(settled, {{ann, 760}}, ann, kNow));
  ASSERT_TRUE(store_->RefundEscrow(first, kNow));
  store_->OpenEscrow("four", {{ann, 50}, {bob, 50}}, kNow);

  // Closes the old store before a new one opens the same file, as a stopped and restarted server
  // would.
  store_.reset();  // the server stopped with "two" and "four" open
  store_ = std::make_unique<SqliteStore>(path());
  EXPECT_EQ(store_->RefundOpenEscrows(kNow), 2);
  // The second call runs on the same store and the third after another reopen, so a refund has to
  // be recorded in the file and not just in memory.
  EXPECT_EQ(store_->RefundOpenEscrows(kNow), 0);
  store_.reset();
  store_ = std::make_unique<SqliteStore>(path());
  EXPECT_EQ(store_->RefundOpenEscrows(kNow), 0);

  // ann pays 100, 200, 400 and 50, wins 760 and gets back 100, 200 and 50: 1360. bob has the same
  // fees and refunds without the prize: 600.
  EXPECT_EQ(Balance(ann), 1360);
  EXPECT_EQ(Balance(bob), 600);
  // Three refunded escrows with two seats each.
  EXPECT_EQ(Rows("reason = 'escrow_refund'"), 6);
  EXPECT_EQ(Count("SELECT count(*) FROM escrows WHERE state = 'open'"), 0);
  ExpectLedgerHolds();
}

}  // namespace
}  // namespace ludo::server::store
