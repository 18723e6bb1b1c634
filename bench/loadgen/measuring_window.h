// The measuring window: set once by the main thread when the warm-up begins, read by every worker.
#pragma once

#include <atomic>
#include <chrono>
#include <limits>

namespace ludo::loadgen {

using Clock = std::chrono::steady_clock;

// Requests scheduled in [start, end) are measured; their answers are awaited until cutoff = end + grace.
// Before Open every mark lies in the far future, so nothing is inside the window yet.
class MeasuringWindow {
 public:
  void Open(Clock::time_point start, Clock::duration length, Clock::duration grace) {
    cutoff_.store((start + length + grace).time_since_epoch().count(), std::memory_order_relaxed);
    end_.store((start + length).time_since_epoch().count(), std::memory_order_relaxed);
    start_.store(start.time_since_epoch().count(), std::memory_order_release);  // published last
  }
  bool Contains(Clock::time_point t) const { return t >= start() && t < end(); }
  Clock::time_point start() const { return At(start_.load(std::memory_order_acquire)); }
  Clock::time_point end() const { return At(end_.load(std::memory_order_relaxed)); }
  Clock::time_point cutoff() const { return At(cutoff_.load(std::memory_order_relaxed)); }

 private:
  static Clock::time_point At(Clock::rep ticks) { return Clock::time_point(Clock::duration(ticks)); }
  static constexpr Clock::rep kNever = std::numeric_limits<Clock::rep>::max();
  std::atomic<Clock::rep> start_{kNever}, end_{kNever}, cutoff_{kNever};
};

}  // namespace ludo::loadgen
