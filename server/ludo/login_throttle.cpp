// The bounded failure counter and the lock and delay rules of password logins.
#include "server/ludo/login_throttle.h"

#include <algorithm>

#include "server/ludo/name_rules.h"

namespace ludo::server::ludo_ext {

FailureCounter::Count FailureCounter::Get(const std::string& key, Clock::time_point now) const {
  auto it = index_.find(key);
  if (it == index_.end() || now - it->second->count.last > forget_after_) return {};
  return it->second->count;
}

int FailureCounter::Record(const std::string& key, Clock::time_point now) {
  // Runs before the lookup, because it may drop this very key's entry, and before the capacity
  // check, so that quiet entries make room before one still counting is pushed out.
  DropQuiet(now);
  auto it = index_.find(key);
  if (it == index_.end()) {
    if (index_.size() >= capacity_) {
      // The index entry goes first, since its key is read from the list node that pop_front
      // destroys.
      index_.erase(order_.front().key);
      order_.pop_front();
    }
    order_.push_back(Entry{key, {}});
    it = index_.emplace(key, std::prev(order_.end())).first;
  } else {
    // Splicing relinks the node without copying it, so the iterator held in the index stays valid.
    order_.splice(order_.end(), order_, it->second);  // now the most recent
  }
  Count& count = it->second->count;
  if (now - count.last > forget_after_) count.failures = 0;
  count.last = now;
  return ++count.failures;
}

void FailureCounter::Clear(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return;
  order_.erase(it->second);
  index_.erase(it);
}

// Each failure drops at most the entries that went quiet before it, so the cost stays O(1) amortised.
void FailureCounter::DropQuiet(Clock::time_point now) {
  // Stops at the first entry that is not quiet, which relies on Record keeping the list ordered by
  // latest failure.
  while (!order_.empty() && now - order_.front().count.last > forget_after_) {
    index_.erase(order_.front().key);
    order_.pop_front();
  }
}

namespace {
constexpr auto kForgetAfter = std::chrono::hours(1);
std::string PairKey(const std::string& name, const std::string& address) {
  return FoldedUsername(name) + " " + address;
}
}  // namespace

// Each counter gets the full capacity, so entries() can reach twice the setting.
LoginThrottle::LoginThrottle(ThrottleSettings settings)
    : settings_(settings), pairs_(settings.capacity, kForgetAfter), names_(settings.capacity, kForgetAfter) {}

long LoginThrottle::LockedFor(const std::string& name, const std::string& address, Clock::time_point now) const {
  const std::lock_guard guard(mutex_);
  const auto count = pairs_.Get(PairKey(name, address), now);
  // With the defaults, the 5th failure gives 0 and a lock of 30 s, the 6th 60 s, and the 10th 30 *
  // 32 = 960 s, cut to 900. Limiting the shift to 20 keeps the product from overflowing before the
  // cap applies.
  const int over = count.failures - settings_.free_failures;
  if (over < 0) return 0;
  const auto lock =
      std::min<std::chrono::seconds>(settings_.first_lock * (1L << std::min(over, 20)), settings_.max_lock);
  const auto until = count.last + lock;
  // Rounded up, so a lock with 0.2 s left reports 1 rather than the 0 that means unlocked.
  return until <= now ? 0 : static_cast<long>(std::chrono::ceil<std::chrono::seconds>(until - now).count());
}

std::chrono::milliseconds LoginThrottle::DelayFor(const std::string& name, Clock::time_point now) const {
  const std::lock_guard guard(mutex_);
  const int over = names_.Get(FoldedUsername(name), now).failures - settings_.name_free_failures;
  if (over < 0) return std::chrono::milliseconds(0);
  // By default the 10th failure of a name gives 250 ms, the 11th 500 ms, and the 14th reaches the
  // 4000 ms limit.
  return std::min(std::chrono::milliseconds(250) * (1L << std::min(over, 20)), settings_.max_delay);
}

void LoginThrottle::RecordFailure(const std::string& name, const std::string& address, Clock::time_point now) {
  const std::lock_guard guard(mutex_);
  pairs_.Record(PairKey(name, address), now);
  names_.Record(FoldedUsername(name), now);
}

std::size_t LoginThrottle::entries() const {
  const std::lock_guard guard(mutex_);
  return pairs_.size() + names_.size();
}

void LoginThrottle::RecordSuccess(const std::string& name, const std::string& address) {
  const std::lock_guard guard(mutex_);
  pairs_.Clear(PairKey(name, address));
  // The name's count is cleared for all addresses, while its pairs with other addresses keep their
  // failures and locks.
  names_.Clear(FoldedUsername(name));
}

}  // namespace ludo::server::ludo_ext
