// Failure counts per user name with an exponential lock; entries are forgotten after a quiet hour.
#include "server/ludo/login_throttle.h"

#include <algorithm>

namespace ludo::server::ludo_ext {

long LoginThrottle::LockedFor(const std::string& name, Clock::time_point now) const {
  auto it = entries_.find(name);
  if (it == entries_.end() || it->second.locked_until <= now) return 0;
  return static_cast<long>(std::chrono::ceil<std::chrono::seconds>(it->second.locked_until - now).count());
}

void LoginThrottle::RecordFailure(const std::string& name, Clock::time_point now) {
  if (entries_.size() > 100000) {
    std::erase_if(entries_, [now](const auto& kv) { return now - kv.second.last_failure > std::chrono::hours(1); });
  }
  Entry& e = entries_[name];
  if (now - e.last_failure > std::chrono::hours(1)) e.failures = 0;
  e.last_failure = now;
  ++e.failures;
  const int over = e.failures - free_failures_;
  if (over < 0) return;
  auto lock = first_lock_ * (1L << std::min(over, 10));
  e.locked_until = now + std::min<std::chrono::seconds>(lock, max_lock_);
}

}  // namespace ludo::server::ludo_ext
