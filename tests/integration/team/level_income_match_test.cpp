// Level income from whole matches against the real server: members under sponsors play to a winner, the
// sponsors up the table are credited once per fee out of the commission, and a refunded match pays nobody.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/integration/team/team_fixture.h"

namespace ludo::testing {
namespace {

constexpr std::int32_t kStart = 20000;
constexpr std::int32_t kFee = 1500;

// boss <- mid <- ann and boss <- bob: ann's fee pays mid (level 1) and boss (level 2); bob's pays boss.
class LevelIncomeMatchTest : public TeamTest {
 protected:
  void SetUp() override {
    TeamTest::SetUp();
    Sponsored("boss", "");
    Sponsored("mid", "boss");
    ann_ = Sponsored("ann", "mid", kStart);
    bob_ = Sponsored("bob", "boss", kStart);
  }
  std::unique_ptr<MatchBot> ann_, bob_;
};

TEST_F(LevelIncomeMatchTest, AWholeMatchPaysTheSponsorsOnceOutOfTheCommission) {
  const std::int64_t held_before = MoneyHeld();
  SeatAll({ann_.get(), bob_.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({ann_.get(), bob_.get()}, [&] { return ann_->winner && bob_->winner; }));
  const std::int32_t mid = kFee * 5 / 100, boss = kFee * 3 / 100 + kFee * 5 / 100;
  EXPECT_EQ(Balance("mid"), mid);
  EXPECT_EQ(Balance("boss"), boss);
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.level_income, mid + boss);
  EXPECT_EQ(ledger.figures.commission, 2 * kFee / 10 - mid - boss);
  EXPECT_EQ(MoneyHeld() + ledger.figures.commission, held_before) << "the income stayed with the members";
  EXPECT_EQ(db_.Number("SELECT count(*) FROM ledger WHERE reason = 'level_income'"), 3) << "once per fee and level";
}

TEST_F(LevelIncomeMatchTest, AMatchThatEndsRefundedPaysNobody) {
  SeatAll({ann_.get(), bob_.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({ann_.get(), bob_.get()}, [&] { return db_.Number("SELECT count(*) FROM escrows") == 1; }));
  // The server stops mid-match; its next start refunds the escrow.
  server_.Kill();
  ASSERT_TRUE(server_.Restart());
  EXPECT_EQ(db_.Number("SELECT count(*) FROM escrows WHERE state = 'refunded'"), 1);
  EXPECT_EQ(Balance("mid") + Balance("boss"), 0);
  EXPECT_EQ(Balance("ann"), kStart);
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.level_income, 0);
}

}  // namespace
}  // namespace ludo::testing
