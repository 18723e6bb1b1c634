// Level income on a real SQLite file: sponsors up the chain credited once per settled fee, nothing for a refund, and
// check-ledger proving it.
#include "server/store/level_income.h"

#include <gtest/gtest.h>

#include <string>

#include "server/store/ledger_check.h"
#include "tests/server/money/damaged_copy.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

constexpr const char* kNow = "2026-03-10 12:00:00";

// top <- mid <- low <- ann (ann's sponsor is low, ...), and above top one more, `root`, four levels up;
// bob has no sponsor. The table pays 5, 3 and 2 percent to the first three levels.
class LevelIncomeTest : public TemporaryStoreTest {
 protected:
  void SetUp() override {
    TemporaryStoreTest::SetUp();
    root_ = Sponsored("root", 0);
    top_ = Sponsored("top", root_);
    mid_ = Sponsored("mid", top_);
    low_ = Sponsored("low", mid_);
    ann_ = Sponsored("ann", low_, 5000);
    bob_ = Sponsored("bob", 0, 5000);
    store_->SetLevelIncomePercents({5, 3, 2});
  }
  std::int64_t Sponsored(const std::string& name, std::int64_t sponsor, std::int32_t amount = 0) {
    return Seed(name, amount, 0, sponsor);
  }
  std::int32_t Balance(std::int64_t id) { return store_->FindMemberById(id)->amount; }
  // A match of ann and bob at `fee` each, settled with bob winning the pool less 10 percent.
  std::int64_t PlayedMatch(std::int32_t fee) {
    const std::int64_t escrow = *store_->OpenEscrow("table", {{ann_, fee}, {bob_, fee}}, kNow).escrow_id;
    EXPECT_TRUE(store_->SettleEscrow(escrow, {{bob_, fee * 2 * 9 / 10}}, bob_, kNow));
    return escrow;
  }
  std::int64_t root_ = 0, top_ = 0, mid_ = 0, low_ = 0, ann_ = 0, bob_ = 0;
};

// A tournament's fees are paid into one escrow registration by registration and settled by the same call,
// so they earn the same level income as a table's.
TEST_F(LevelIncomeTest, ATournamentsFeesEarnLevelIncomeWhenItsPlacesArePaid) {
  const auto escrow = store_->EnterTournament(std::nullopt, "tournament-1-run", ann_, 1000, 2, kNow).escrow_id;
  ASSERT_TRUE(escrow);
  ASSERT_EQ(store_->EnterTournament(escrow, "tournament-1-run", bob_, 1000, 2, kNow).outcome, TournamentEntry::kEntered);
  EXPECT_EQ(Balance(low_), 0) << "nothing while the fees are held";
  ASSERT_TRUE(store_->SettleEscrow(*escrow, {{bob_, 1500}, {ann_, 300}}, bob_, kNow));
  EXPECT_EQ(Balance(low_), 50);
  EXPECT_EQ(Balance(mid_), 30);
  EXPECT_EQ(Balance(top_), 20);
  EXPECT_EQ(Count("SELECT amount FROM house_commission"), 200 - 100);
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
}

TEST_F(LevelIncomeTest, EachSponsorUpTheTableIsCreditedFromTheCommissionOnce) {
  const std::int64_t escrow = PlayedMatch(1000);
  EXPECT_EQ(Balance(low_), 50);
  EXPECT_EQ(Balance(mid_), 30);
  EXPECT_EQ(Balance(top_), 20);
  EXPECT_EQ(Balance(root_), 0) << "four levels up is beyond the table";
  EXPECT_EQ(Count("SELECT amount FROM house_commission"), 200 - 100);
  EXPECT_EQ(
      Count("SELECT count(*) FROM ledger WHERE reason = 'level_income' AND escrow_id = " + std::to_string(escrow)), 3);
  EXPECT_EQ(Count("SELECT via_id FROM level_income WHERE earner_id = " + std::to_string(top_)), mid_);
  EXPECT_FALSE(store_->SettleEscrow(escrow, {{bob_, 1800}}, bob_, kNow)) << "settled once";
  EXPECT_EQ(Balance(low_), 50);
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
  EXPECT_EQ(check.figures.level_income, 100);
  EXPECT_EQ(check.figures.commission, 100);
  EXPECT_EQ(check.figures.balances + check.figures.commission, check.figures.outside);
}

TEST_F(LevelIncomeTest, ARefundedFeeEarnsNothing) {
  const std::int64_t escrow = *store_->OpenEscrow("table", {{ann_, 1000}, {bob_, 1000}}, kNow).escrow_id;
  ASSERT_TRUE(store_->RefundEscrow(escrow, kNow));
  EXPECT_EQ(Balance(low_) + Balance(mid_) + Balance(top_), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM level_income"), 0);
  EXPECT_TRUE(CheckLedger(path()).ok());
}

TEST_F(LevelIncomeTest, IncomeNeverTakesMoreThanTheHouseKeeps) {
  // The whole pool paid out: nothing is left for the house, so nothing for the sponsors either.
  const std::int64_t all = *store_->OpenEscrow("all", {{ann_, 1000}, {bob_, 1000}}, kNow).escrow_id;
  ASSERT_TRUE(store_->SettleEscrow(all, {{bob_, 2000}}, bob_, kNow));
  EXPECT_EQ(Balance(low_), 0);
  // 35 left of a pool of 1000 after a prize of 965: low's 5 percent of ann's 500 (25) fits, mid's 15 is
  // cut to the 10 left, top's 10 finds nothing.
  const std::int64_t thin = *store_->OpenEscrow("thin", {{ann_, 500}, {bob_, 500}}, kNow).escrow_id;
  ASSERT_TRUE(store_->SettleEscrow(thin, {{bob_, 965}}, bob_, kNow));
  EXPECT_EQ(Balance(low_), 25);
  EXPECT_EQ(Balance(mid_), 10);
  EXPECT_EQ(Balance(top_), 0);
  EXPECT_EQ(Count("SELECT amount FROM house_commission WHERE escrow_id = " + std::to_string(thin)), 0);
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
}

TEST_F(LevelIncomeTest, ATamperedIncomeRowIsCaught) {
  PlayedMatch(1000);
  const struct {
    const char* what;
    const char* sql;
    std::vector<const char*> named;
  } cases[] = {
      {"an income credit raised, balance and all",
       "UPDATE ledger SET delta = delta + 10, balance_after = balance_after + 10 WHERE reason = 'level_income' "
       "AND member_id = 3; UPDATE members SET amount = amount + 10 WHERE id = 3",
       {"level income of 1 rows adding up to 30 booked, but 1 ledger rows credit 40", "do not add up",
        "money created"}},
      {"an income booking deleted",
       "DELETE FROM level_income WHERE level = 1",
       {"level income of 0 rows adding up to 0 booked, but 1 ledger rows credit 50"}},
      {"an income credit on a refunded escrow",
       "INSERT INTO escrows (match_name, state, opened_at) VALUES ('gone', 'refunded', 't'); "
       "INSERT INTO level_income VALUES (2, 5, 1, 4, 5, 7, 't')",
       {"level income booked for escrow 2 (refunded)"}},
  };
  int copies = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LedgerCheck check =
        CheckLedger(DamagedCopy(db_.get(), dir_ + "/damaged-" + std::to_string(++copies) + ".db", c.sql));
    EXPECT_FALSE(check.ok());
    for (const char* fragment : c.named)
      EXPECT_NE(ProblemLines(check).find(fragment), std::string::npos) << fragment << "\n" << ProblemLines(check);
  }
}

TEST(LevelIncomeTableTest, ATableMustFitInsideTheCommission) {
  const struct {
    std::vector<std::int32_t> percents;
    std::int32_t commission;
    const char* problem;  // a fragment, or empty when sound
  } cases[] = {
      {{}, 10, ""},
      {{5, 3, 2}, 10, ""},
      {{5, 3, 3}, 10, "adds up to 11 percent, more than the commission of 10"},
      {{-1, 5}, 10, "0 to 100"},
      {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 20, "more than 10 levels"},
  };
  for (const auto& c : cases) {
    const std::string problem = LevelIncomeTableProblem(c.percents, c.commission);
    if (std::string(c.problem).empty()) EXPECT_EQ(problem, "");
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

}  // namespace
}  // namespace ludo::server::store
