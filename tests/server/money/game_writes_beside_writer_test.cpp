// The game server's own writes (rewards, escrows) on its connection go on while withdrawals keep the writer busy.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "server/store/ledger_check.h"
#include "server/store/withdrawal_store.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

using namespace std::chrono_literals;

// As the server's error boundary does: a write that meets another writer's lock runs again after 10, 20,
// 40 ... up to 250 ms, for at most 10 s.
template <class Write>
auto WithBusyRetry(Write write) {
  // The callable may run several times, so it must be fit to start again from the beginning, and a
  // failed attempt must have stored nothing.
  auto wait = 10ms;
  const auto give_up = std::chrono::steady_clock::now() + 10s;
  for (;;) {
    try {
      return write();
    } catch (const std::system_error& e) {
      // Only the error that means "try again" is repeated; others reach the caller at once. The
      // deadline is looked at after a failure, so an attempt already running is not cut short.
      if (e.code() != std::errc::resource_unavailable_try_again || std::chrono::steady_clock::now() > give_up) throw;
      std::this_thread::sleep_for(wait);
      wait = std::min(wait * 2, std::chrono::milliseconds(250));
    }
  }
}

class GameWritesBesideWriterTest : public TemporaryStoreTest {};

TEST_F(GameWritesBesideWriterTest, RewardsAndEscrowsAreStoredWhileWithdrawalsFlood) {
  // The flood withdraws one unit at a time from a balance this large, so it does not run dry
  // during the test.
  const std::int64_t rich = Seed("rich", 2'000'000'000), ann = Seed("ann", 1000), bob = Seed("bob", 1000);
  GroupCommitWriter writer(path());
  WithdrawalStore withdrawals(writer);
  std::atomic<bool> done{false};
  std::atomic<int> reserved{0};
  std::vector<std::thread> flood;
  for (int t = 0; t < 16; ++t)
    flood.emplace_back([&] {
      while (!done)
        if (withdrawals.Request(rich, 1, {1, 0}, "2026-03-10 12:00:00", "2026-03-10 00:00:00").outcome ==
            WithdrawalOutcome::kReserved)
          ++reserved;
    });
  for (int i = 0; i < 20; ++i) {
    // Runs from the 10th to the 29th, so every round has a valid date and a new day for the
    // reward.
    const std::string day = "2026-03-" + std::to_string(10 + i) + " 12:00:00";
    EXPECT_EQ(WithBusyRetry([&] { return store_->CollectReward(ann, 10, day, day); }), RewardOutcome::kCredited);
    const auto escrow = WithBusyRetry([&] { return store_->OpenEscrow("m", {{ann, 5}, {bob, 5}}, day); });
    ASSERT_TRUE(escrow.escrow_id);
    // The winner gets the whole pool of 10, so no commission arises and ann loses 5 per round.
    EXPECT_TRUE(WithBusyRetry([&] { return store_->SettleEscrow(*escrow.escrow_id, {{bob, 10}}, bob, day); }));
  }
  // The flood threads loop until they see this flag, so it must be set before the joins.
  done = true;
  for (auto& t : flood) t.join();
  EXPECT_GT(reserved.load(), 0);
  EXPECT_EQ(store_->FindMemberById(ann)->amount, 1000 + 20 * 10 - 20 * 5);
  const LedgerCheck check = CheckLedger(path());
  EXPECT_TRUE(check.ok()) << ProblemLines(check);
  // Each reserved withdrawal holds back one unit, so the sum equals the number of them. The count
  // is final because the threads have been joined.
  EXPECT_EQ(check.figures.reserved, reserved.load());
}

}  // namespace
}  // namespace ludo::server::store
