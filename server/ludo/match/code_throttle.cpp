// The wrong-code windows of members.
#include "server/ludo/match/code_throttle.h"

#include <algorithm>

namespace ludo::server::match {

namespace {
constexpr auto kWindow = std::chrono::minutes(1);
constexpr std::size_t kFirstSweep = 64;
}  // namespace

bool CodeThrottle::Allows(std::int64_t member, Clock::time_point now) {
  const auto it = windows_.find(member);
  return it == windows_.end() || now - it->second.opened >= kWindow || it->second.wrong < limit_;
}

void CodeThrottle::CountWrong(std::int64_t member, Clock::time_point now) {
  // Sweeping only when the map has doubled keeps each wrong code O(1) on average, however many guess.
  if (windows_.size() >= sweep_at_) {
    ForgetClosed(now);
    sweep_at_ = std::max<std::size_t>(kFirstSweep, windows_.size() * 2);
  }
  Window& window = windows_[member];
  if (window.wrong == 0) window.opened = now;
  ++window.wrong;
}

void CodeThrottle::ForgetClosed(Clock::time_point now) {
  std::erase_if(windows_, [now](const auto& entry) { return now - entry.second.opened >= kWindow; });
}

}  // namespace ludo::server::match
