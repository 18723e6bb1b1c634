// Write turns: a count of running batches, the time a game write last waited, and the short sleeps of each side.
#include "server/store/write_turns.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace ludo::server::store::write_turns {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGameRetry = std::chrono::microseconds(100);
// Longer than any batch (512 short writes and one sync); past it the game write is answered busy as for a
// lock held elsewhere.
constexpr int kGameRetries = 2000;  // x 100 us = 200 ms
constexpr auto kWriterYield = std::chrono::milliseconds(5);

std::atomic<int> batches_running{0};
std::atomic<Clock::rep> game_waited_at{0};  // Clock ticks of the last wait; 0: never

}  // namespace

void BatchBegins() { ++batches_running; }
void BatchEnds() { --batches_running; }

int GameConnectionBusy(void*, int count) {
  // The first retry is free: the batch that held the lock may have just ended.
  if (count > 0 && (batches_running.load() == 0 || count >= kGameRetries)) return 0;
  game_waited_at = Clock::now().time_since_epoch().count();
  std::this_thread::sleep_for(kGameRetry);
  return 1;
}

void LetWaitingGameWritesGo() {
  const auto give_up = Clock::now() + kWriterYield;
  // A game write that waited within the last few retries is still waiting: its next retry takes the lock.
  while (Clock::now() < give_up && Clock::now().time_since_epoch().count() - game_waited_at.load() <
                                       std::chrono::duration_cast<Clock::duration>(kGameRetry * 5).count())
    std::this_thread::sleep_for(kGameRetry);
}

}  // namespace ludo::server::store::write_turns
