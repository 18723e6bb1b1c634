// PasswordJobs: a bound on the Argon2id hashes the account service computes at once.
#pragma once

#include <chrono>
#include <semaphore>

#include "server/account/account_error.h"

namespace ludo::server::account {

// An Argon2id hash takes tens of milliseconds and 64 MiB on purpose. A worker of the HTTP listener
// computes it (never an io thread), but only `slots` at a time, so a burst of password changes cannot take
// every core or every worker; a request that waits too long for a slot is refused with 503.
class PasswordJobs {
 public:
  explicit PasswordJobs(unsigned slots) : slots_(static_cast<std::ptrdiff_t>(slots)) {}

  template <typename Work>
  auto Run(Work work) {
    if (!slots_.try_acquire_for(std::chrono::seconds(5)))
      throw AccountError(503, "the server is busy, please try again");
    struct Release {
      std::counting_semaphore<kMaxSlots>& slots;
      ~Release() { slots.release(); }
    } release{slots_};
    return work();
  }

  static constexpr std::ptrdiff_t kMaxSlots = 64;

 private:
  std::counting_semaphore<kMaxSlots> slots_;
};

}  // namespace ludo::server::account
