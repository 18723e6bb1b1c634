// One SqliteStore called from several threads at once: money conserved, the daily reward credited once, a
// transaction that fails taking no other thread's writes with it, and limits decided in one step.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "support/run_together.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

using ::ludo::testing::RunTogether;

constexpr int kThreads = 8;
constexpr const char* kNow = "2026-03-10 12:00:00";
constexpr const char* kDayBefore = "2026-03-09 12:00:00";

class StoreThreadsTest : public TemporaryStoreTest {
 protected:
  static NewMember Member(const std::string& name) {
    return NewMember{name, name, name + "@example.org", "hash", "Desktop", "device", 0};
  }
};

TEST_F(StoreThreadsTest, MoneyIsConservedAndTheRewardCreditedOnceWhenThreadsMoveItAtOnce) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::int64_t id = Seed("payer" + std::to_string(round), 50);
    std::atomic<int> credits{0};
    std::atomic<long> moved{0};
    RunTogether(kThreads, [&](int thread) {
      if (store_->CollectReward(id, 100, kNow, kDayBefore) == RewardOutcome::kCredited) ++credits;
      for (int k = 0; k < 40; ++k) {
        const int delta = (k + thread) % 2 ? 30 : -45;  // debits refused once the balance is too low
        if (store_->ApplyLedger(id, delta, "test_move", "")) moved += delta;
      }
    });
    EXPECT_EQ(credits, 1);
    const std::int32_t amount = store_->FindMemberById(id)->amount;
    EXPECT_EQ(amount, 50 + 100 + moved);
    // Each row's balance follows from the row before, so no two moves started from the same balance.
    Statement rows(db_.get(),
                   ("SELECT delta, balance_after FROM ledger WHERE member_id = " + std::to_string(id) + " ORDER BY id")
                       .c_str());
    std::int64_t balance = 0, count = 0;
    while (rows.Step()) {
      balance += rows.Int(0);
      EXPECT_EQ(rows.Int(1), balance) << "row " << count;
      EXPECT_GE(balance, 0);
      ++count;
    }
    EXPECT_EQ(balance, amount);
    EXPECT_GT(count, 2);  // the seed, the reward and some moves
  }
}

TEST_F(StoreThreadsTest, AFailedTransactionTakesNoOtherThreadsWritesWithIt) {
  constexpr int kRounds = 200;
  RunTogether(2, [&](int thread) {
    for (int i = 0; i < kRounds; ++i) {
      const std::string n = std::to_string(i);
      if (thread == 1) {
        EXPECT_TRUE(store_->CreateMember(Member("kept-" + n), kNow, 20260310));
        continue;
      }
      EXPECT_THROW(store_->Atomically([&] {
        store_->CreateMember(Member("aborted-" + n), kNow, 20260310);
        store_->FindMember("kept-" + n);  // a little longer inside the transaction
        throw std::runtime_error("a later step failed");
      }),
                   std::runtime_error);
    }
  });
  EXPECT_EQ(Count("SELECT count(*) FROM members WHERE username LIKE 'kept-%'"), kRounds);
  EXPECT_EQ(Count("SELECT count(*) FROM members WHERE username LIKE 'aborted-%'"), 0);
}

TEST_F(StoreThreadsTest, ANameAndASupportLimitAreDecidedOnceWhateverTheThreads) {
  const std::int64_t asker = Seed("asker", 0);
  std::atomic<int> created{0}, stored{0};
  RunTogether(kThreads, [&](int) {
    if (store_->CreateMember(Member("samename"), kNow, 20260310)) ++created;
    for (int k = 0; k < 5; ++k)
      if (store_->AddSupportQuery(asker, "help", kNow, kDayBefore, 6)) ++stored;
  });
  EXPECT_EQ(created, 1);
  EXPECT_EQ(Count("SELECT count(*) FROM members WHERE username = 'samename'"), 1);
  EXPECT_EQ(stored, 6);
  EXPECT_EQ(Count("SELECT count(*) FROM support_queries"), 6);
}

}  // namespace
}  // namespace ludo::server::store
