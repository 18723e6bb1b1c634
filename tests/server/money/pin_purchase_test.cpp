// E-pins on a real file: bought against the balance once under a double press, given by the operator, damage named.
#include <gtest/gtest.h>

#include <atomic>

#include "server/store/ledger_check.h"
#include "server/store/pin_store.h"
#include "tests/server/money/damaged_copy.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"
#include "tests/support/run_together.h"

namespace ludo::server::store {
namespace {

// Purchases, transfers and activations go through a PinStore that writes by way of a
// GroupCommitWriter, while balances, pin counts and lists are read back over a separate read-only
// connection to the same SQLite file. The fixture seeds one member with 3000 and builds the writer
// before the store that uses it. Press times are handed in as plain milliseconds, so a test places
// a press inside or past the repeat window without waiting.
constexpr const char* kNow = "2026-03-10 12:00:00";
constexpr std::int64_t kWindowMs = 2000;
const PinPlan kSilver{2, "Silver", 500};

class PinPurchaseTest : public TemporaryStoreTest {
 protected:
  void SetUp() override {
    TemporaryStoreTest::SetUp();
    ann_ = Seed("ann", 3000);
    writer_ = std::make_unique<GroupCommitWriter>(path());
    reader_ = std::make_unique<SqliteConnection>(path(), SqliteConnection::Mode::kReadOnly, 1000);
    pins_ = std::make_unique<PinStore>(*writer_);
  }
  void TearDown() override {
    // The store goes before the writer it was built on, and both writer and reader are gone before
    // the base fixture tears down.
    pins_.reset();
    reader_.reset();
    writer_.reset();
    TemporaryStoreTest::TearDown();
  }
  PinPurchase Buy(std::int32_t count, std::int64_t at_ms) {
    return pins_->Buy(ann_, kSilver, count, at_ms, kWindowMs, kNow);
  }
  void Holds() {
    const LedgerCheck check = CheckLedger(path());
    EXPECT_TRUE(check.ok()) << ProblemLines(check);
  }

  std::int64_t ann_ = 0;
  std::unique_ptr<GroupCommitWriter> writer_;
  std::unique_ptr<SqliteConnection> reader_;
  std::unique_ptr<PinStore> pins_;
};

TEST_F(PinPurchaseTest, APurchaseDebitsThePinsPriceAndARepeatWithinTheWindowIsAnsweredFromIt) {
  const auto first = Buy(2, 10'000);
  ASSERT_EQ(first.outcome, PinPurchaseOutcome::kBought);
  EXPECT_EQ(first.total, 1000);
  EXPECT_EQ(first.net_balance, 2000);
  // 1500 ms after the first press and for the same count, so it gets that purchase's id and an
  // untouched balance. The answer does not extend the window: the press at 12'001 is measured from
  // 10'000, which makes 2001 ms, and buys.
  const auto again = Buy(2, 11'500);
  EXPECT_EQ(again.outcome, PinPurchaseOutcome::kRepeated);
  EXPECT_EQ(again.id, first.id);
  EXPECT_EQ(again.net_balance, 2000);
  EXPECT_EQ(Buy(1, 11'600).outcome, PinPurchaseOutcome::kBought);  // another count is another purchase
  EXPECT_EQ(Buy(2, 12'001).outcome, PinPurchaseOutcome::kBought);  // past the window: bought again
  // Three purchases went through: 3000 - 1000 - 500 - 1000 leaves 500, with 2 + 1 + 2 pins.
  EXPECT_EQ(*PinStore::NetBalance(*reader_, ann_), 500);
  EXPECT_EQ(PinStore::PinCount(*reader_, ann_), 5);
  const auto over = Buy(3, 20'000);
  EXPECT_EQ(over.outcome, PinPurchaseOutcome::kOverBalance);
  EXPECT_EQ(*PinStore::NetBalance(*reader_, ann_), 500);
  EXPECT_EQ(pins_->Buy(999, kSilver, 1, 30'000, kWindowMs, kNow).outcome, PinPurchaseOutcome::kNoMember);
  Holds();
}

TEST_F(PinPurchaseTest, PressesAtOnceFromManyThreadsBuyOnce) {
  std::atomic<int> bought{0};
  ::ludo::testing::RunTogether(8, [&](int) {
    // The presses share one time and one count, so the first to be written buys and the rest fall
    // inside its window. The counter is atomic because several threads may raise it.
    if (Buy(1, 50'000).outcome == PinPurchaseOutcome::kBought) ++bought;
  });
  EXPECT_EQ(bought.load(), 1);
  EXPECT_EQ(*PinStore::NetBalance(*reader_, ann_), 2500);
  EXPECT_EQ(PinStore::PinCount(*reader_, ann_), 1);
  Holds();
}

TEST_F(PinPurchaseTest, TheOperatorsTransfersAndActivationsAreListedNewestFirst) {
  // The capitals matter: the name is matched without regard to case, and the transfer is listed
  // under the stored spelling.
  ASSERT_TRUE(pins_->Transfer("ANN", kSilver, 3, "welcome", kNow).has_value());
  ASSERT_TRUE(pins_->Transfer("ann", PinPlan{1, "Starter", 100}, 1, "", kNow).has_value());
  EXPECT_FALSE(pins_->Transfer("nobody", kSilver, 1, "", kNow).has_value());
  const auto transfers = PinStore::Transfers(*reader_, ann_, 50);
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_EQ(transfers[0].plan_name, "Starter");
  EXPECT_EQ(transfers[1].count, 3);
  EXPECT_EQ(transfers[1].amount, 1500);
  EXPECT_EQ(transfers[1].remark, "welcome");
  EXPECT_EQ(transfers[1].username, "ann");
  EXPECT_EQ(PinStore::PinCount(*reader_, ann_), 4);
  EXPECT_EQ(*PinStore::NetBalance(*reader_, ann_), 3000);  // given, not sold

  ASSERT_TRUE(pins_->RecordActivation("ann", "Silver", "paid online", kNow));
  EXPECT_FALSE(pins_->RecordActivation("nobody", "Silver", "", kNow));
  const auto activations = PinStore::Activations(*reader_, ann_, 50);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].name, "ann");
  EXPECT_EQ(activations[0].plan_name, "Silver");
  EXPECT_EQ(activations[0].date, kNow);
  Holds();
}

TEST_F(PinPurchaseTest, APurchaseRowThatDoesNotMatchIsNamed) {
  ASSERT_EQ(Buy(2, 1000).outcome, PinPurchaseOutcome::kBought);
  Holds();
  // Lowering the price makes the purchase 2 * 400 = 800 while the ledger still holds a debit of
  // 1000. Deleting the purchase leaves that debit with nothing to explain it.
  const struct {
    const char* what;
    const char* sql;
    const char* named;
  } cases[] = {
      {"the price lowered after the debit", "UPDATE pin_purchases SET price = 400", "pin purchase 1 of 800"},
      {"a purchase row without its purchase", "DELETE FROM epins; DELETE FROM pin_purchases",
       "belongs to no pin purchase"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Static, so the count outlives one turn of the loop and the copies get separate names, p1.db
    // and p2.db.
    static int copies = 0;
    const LedgerCheck check =
        CheckLedger(DamagedCopy(db_.get(), dir_ + "/p" + std::to_string(++copies) + ".db", c.sql));
    EXPECT_NE(ProblemLines(check).find(c.named), std::string::npos) << ProblemLines(check);
  }
}

}  // namespace
}  // namespace ludo::server::store
