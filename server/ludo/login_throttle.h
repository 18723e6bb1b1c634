// Slows down guessing: after repeated failed logins for one user name, that name is locked for a while.
#pragma once

#include <chrono>
#include <string>
#include <unordered_map>

namespace ludo::server::ludo_ext {

class LoginThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  // Free failures before the first lock, and the lock's first length (doubling with each further failure).
  LoginThrottle(int free_failures = 5, std::chrono::seconds first_lock = std::chrono::seconds(30),
                std::chrono::seconds max_lock = std::chrono::minutes(15))
      : free_failures_(free_failures), first_lock_(first_lock), max_lock_(max_lock) {}

  // Seconds the name stays locked at `now`, 0 when it may try.
  long LockedFor(const std::string& name, Clock::time_point now) const;
  void RecordFailure(const std::string& name, Clock::time_point now);
  void RecordSuccess(const std::string& name) { entries_.erase(name); }

 private:
  struct Entry {
    int failures = 0;
    Clock::time_point locked_until{};
    Clock::time_point last_failure{};
  };
  int free_failures_;
  std::chrono::seconds first_lock_, max_lock_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace ludo::server::ludo_ext
