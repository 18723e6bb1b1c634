// Counts the wrong private-table codes each member sends, so guessing codes costs a minute per few tries.
#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_map>

namespace ludo::server::match {

// Not thread-safe: the tables' desk holds its lock around it. A member's window opens with its first
// wrong code and lasts a minute; members whose window closed are forgotten, so the map holds only
// members who guessed wrong within the last minute.
class CodeThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit CodeThrottle(std::int32_t tries_per_minute) : limit_(tries_per_minute) {}

  // Whether the member may try a code now.
  bool Allows(std::int64_t member, Clock::time_point now);
  void CountWrong(std::int64_t member, Clock::time_point now);

 private:
  struct Window {
    Clock::time_point opened;
    std::int32_t wrong = 0;
  };
  void ForgetClosed(Clock::time_point now);

  const std::int32_t limit_;
  std::unordered_map<std::int64_t, Window> windows_;
  std::size_t sweep_at_ = 64;
};

}  // namespace ludo::server::match
