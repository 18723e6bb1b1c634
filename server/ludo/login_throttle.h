// Slows down password guessing without letting a stranger lock a member out.
#pragma once

#include <chrono>
#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ludo::server::ludo_ext {

// Failure counts under short keys, in bounded memory: each record is O(1), entries quiet for the forget
// time are dropped, and past `capacity` keys the one that failed longest ago is forgotten. One thread at a
// time: its owner guards it with its own lock.
class FailureCounter {
 public:
  using Clock = std::chrono::steady_clock;
  FailureCounter(std::size_t capacity, std::chrono::seconds forget_after)
      : capacity_(capacity), forget_after_(forget_after) {}

  struct Count {
    int failures = 0;
    Clock::time_point last{};  // of the latest failure
  };
  // The key's count (none once it has been quiet for the forget time).
  Count Get(const std::string& key, Clock::time_point now) const;
  // Counts one failure; returns the key's count including it.
  int Record(const std::string& key, Clock::time_point now);
  void Clear(const std::string& key);
  std::size_t size() const { return index_.size(); }

 private:
  struct Entry {
    std::string key;
    Count count;
  };
  void DropQuiet(Clock::time_point now);
  std::size_t capacity_;
  std::chrono::seconds forget_after_;
  std::list<Entry> order_;  // least recently failed first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

struct ThrottleSettings {
  int free_failures = 5;                      // per name and source address, before the first lock
  std::chrono::seconds first_lock{30};        // doubling with each further failure ...
  std::chrono::seconds max_lock{15 * 60};     // ... up to this
  int name_free_failures = 10;                // per name from all addresses, before logins are slowed
  std::chrono::milliseconds max_delay{4000};  // the longest a password login of a name is held back
  std::size_t capacity = 50000;               // keys kept by each counter
};

// Failed password logins are counted per (user name, source address) and per user name. A pair that
// failed too often is locked, exponentially; it never affects the member trying from elsewhere. A name
// that fails from many addresses has its password logins held back, from 250 ms up to `max_delay`,
// but never refused. Names are compared without regard to letter case. Safe to call from several threads.
class LoginThrottle {
 public:
  using Clock = FailureCounter::Clock;
  explicit LoginThrottle(ThrottleSettings settings = {});

  // Seconds this name stays locked for this address at `now`, 0 when it may try.
  long LockedFor(const std::string& name, const std::string& address, Clock::time_point now) const;
  // How long a password login for the name waits before it is checked.
  std::chrono::milliseconds DelayFor(const std::string& name, Clock::time_point now) const;
  void RecordFailure(const std::string& name, const std::string& address, Clock::time_point now);
  void RecordSuccess(const std::string& name, const std::string& address);
  std::size_t entries() const;

 private:
  ThrottleSettings settings_;
  // Guards both counters; held only inside each call, which never calls out.
  mutable std::mutex mutex_;
  FailureCounter pairs_;  // "name address"
  FailureCounter names_;
};

}  // namespace ludo::server::ludo_ext
