// The escrow of a tournament on a real SQLite file: registrations paid one by one, what is refused, the places'
// prizes with the commission, the refund of an unfilled one, and the ledger check over all of it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "server/store/ledger_check.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

// Registrations are fed one at a time into a single escrow, which is then closed by paying the
// places or by refunding the fees. The first entry passes no escrow id and gets back the one it
// opened; later entries must hand that id in to join it. Balances come from the store, row counts
// and the commission from SQL, and the ledger check reads the file by its path to confirm the
// totals.
constexpr const char* kNow = "2026-03-10 12:00:00";
constexpr const char* kName = "tournament-1-run";

class TournamentEscrowTest : public TemporaryStoreTest {
 protected:
  std::int32_t Balance(std::int64_t id) { return store_->FindMemberById(id)->amount; }
  TournamentEntering Enter(std::optional<std::int64_t> escrow, std::int64_t member, std::int32_t capacity = 4) {
    return store_->EnterTournament(escrow, kName, member, 300, capacity, kNow);
  }
  void ExpectLedgerHolds() {
    const LedgerCheck check = CheckLedger(path());
    EXPECT_TRUE(check.ok()) << ProblemLines(check);
  }
};

TEST_F(TournamentEscrowTest, RegistrationsPayOneByOneAndThePlacesArePaidWithTheRestToTheHouse) {
  // Bob holds exactly one fee of 300, the edge at which a registration is still accepted.
  const std::int64_t ann = Seed("ann", 1000), bob = Seed("bob", 300), cat = Seed("cat", 500), dan = Seed("dan", 400);
  const TournamentEntering first = Enter(std::nullopt, ann);
  ASSERT_EQ(first.outcome, TournamentEntry::kEntered);
  ASSERT_TRUE(first.escrow_id);
  for (std::int64_t member : {bob, cat, dan}) ASSERT_EQ(Enter(first.escrow_id, member).outcome, TournamentEntry::kEntered);
  EXPECT_EQ(Balance(ann), 700);
  EXPECT_EQ(Balance(bob), 0) << "a fee equal to the balance is taken";
  EXPECT_EQ(Count("SELECT count(*) FROM escrows"), 1) << "one escrow for every registration";
  EXPECT_EQ(CheckLedger(path()).figures.open_escrow, 1200);
  ExpectLedgerHolds();

  // The pool is 4 * 300 = 1200, so prizes of 700 and 300 leave 200 for the house. Cat is named as
  // the winner, yet dan, who gets no prize, still has the game counted.
  ASSERT_TRUE(store_->SettleEscrow(*first.escrow_id, {{cat, 700}, {ann, 300}}, cat, kNow));
  EXPECT_EQ(Balance(cat), 200 + 700);
  EXPECT_EQ(Balance(ann), 700 + 300);
  EXPECT_EQ(Count("SELECT amount FROM house_commission"), 200);
  EXPECT_EQ(store_->FindMemberById(cat)->game_won, 1);
  EXPECT_EQ(store_->FindMemberById(dan)->total_games, 1);
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
  EXPECT_EQ(check.figures.open_escrows, 0);
  EXPECT_FALSE(store_->SettleEscrow(*first.escrow_id, {{cat, 1}}, cat, kNow)) << "paid once";
}

TEST_F(TournamentEscrowTest, RefusedRegistrationsAndPayoutsChangeNothing) {
  const std::int64_t ann = Seed("ann", 1000), bob = Seed("bob", 299), cat = Seed("cat", 500);
  const auto escrow = Enter(std::nullopt, ann, 2).escrow_id;
  ASSERT_TRUE(escrow);
  const std::int64_t rows = Count("SELECT count(*) FROM ledger");
  EXPECT_EQ(Enter(escrow, ann, 2).outcome, TournamentEntry::kAlreadyEntered);
  EXPECT_EQ(Enter(escrow, bob, 2).outcome, TournamentEntry::kShortOfFunds);
  EXPECT_EQ(Enter(escrow, 999, 2).outcome, TournamentEntry::kNoMember);
  // Bob's 299 would not cover the fee either, so kFull shows that the capacity is tested before
  // the balance.
  EXPECT_EQ(Enter(std::nullopt, bob, 0).outcome, TournamentEntry::kFull);
  ASSERT_EQ(Enter(escrow, cat, 2).outcome, TournamentEntry::kEntered);
  const std::int64_t dan = Seed("dan", 500);
  EXPECT_EQ(Enter(escrow, dan, 2).outcome, TournamentEntry::kFull);
  EXPECT_EQ(Count("SELECT count(*) FROM ledger"), rows + 2) << "cat's fee and dan's seeding only";
  // A negative fee and an unknown escrow id throw instead of returning an outcome, unlike the
  // refusals above.
  EXPECT_THROW(store_->EnterTournament(escrow, kName, dan, -1, 4, kNow), std::invalid_argument);
  EXPECT_THROW(store_->EnterTournament(std::int64_t{12345}, kName, dan, 300, 4, kNow), std::logic_error);

  // Two fees of 300 are held, so 601 is one too many. The refused payouts leave the escrow open,
  // which is why the refund below can still succeed.
  EXPECT_FALSE(store_->SettleEscrow(*escrow, {{ann, 601}}, ann, kNow)) << "more than the fees";
  EXPECT_FALSE(store_->SettleEscrow(*escrow, {{dan, 100}}, dan, kNow)) << "to a member not registered";
  EXPECT_FALSE(store_->SettleEscrow(*escrow, {{ann, -1}}, ann, kNow));
  EXPECT_EQ(Balance(ann), 700);
  ASSERT_TRUE(store_->RefundEscrow(*escrow, kNow)) << "an unfilled tournament refunds as a match does";
  EXPECT_EQ(Balance(ann), 1000);
  EXPECT_EQ(Balance(cat), 500);
  ExpectLedgerHolds();
}

}  // namespace
}  // namespace ludo::server::store
