// One-time passwords of unconfirmed accounts: mailed within limits, stored keyed, tried within limits.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "server/ludo/login_throttle.h"
#include "server/ludo/otp_notifier.h"
#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

struct OtpSettings {
  int valid_seconds = 600;
  int tries_per_address = 5;      // wrong codes for one code from one source address
  int tries_per_member = 20;      // wrong codes for one code from all addresses together
  int failures_per_address = 30;  // wrong codes from one address for any members, until a quiet hour
  int mails_per_email = 5;        // codes mailed to one e-mail address, until a quiet hour
  int mails_per_address = 20;     // codes asked for from one source address, until a quiet hour
  int mails_per_connection = 3;   // codes asked for on one connection
};

// Where a request comes from: the source address and the connection.
struct Origin {
  std::string address;
  std::uint64_t connection = 0;
};

// Safe to call from several threads; each limit holds exactly however many threads ask at once.
class OneTimePasswords {
 public:
  using Clock = FailureCounter::Clock;
  OneTimePasswords(store::MemberStore& store, OtpNotifier& notifier, std::string key, OtpSettings settings);

  // Whether one more code for this e-mail address, from this origin, is past a mail limit.
  bool MailLimited(const std::string& email, const Origin& origin) const;
  // Makes, stores (keyed) and mails a new code that replaces the pending one; counts the mail. False
  // when a mail limit is reached (nothing sent) or delivery failed. May run inside MemberStore::Atomically.
  bool Send(const store::MemberRecord& member, const Origin& origin);
  // Whether the member's pending code can still be tried from this address; a login sends a new one if not.
  bool Usable(std::int64_t member, const std::string& address);

  struct Outcome {
    bool verified = false;
    std::string message;  // the refusal text
  };
  // Checks a code; a wrong one counts against this address and the member. A right one stays stored: the
  // caller deletes it in the same transaction that confirms the account. Verify calls the store under
  // this object's tries lock, which Usable takes too, so neither may run inside MemberStore::Atomically.
  Outcome Verify(const store::MemberRecord& member, const std::string& code, const std::string& address);

 private:
  // Whether one more code is past a mail limit; the caller holds mails_mutex_.
  bool MailLimitReached(const std::string& email, const Origin& origin, Clock::time_point now) const;
  std::string Stored(std::int64_t member, const std::string& code) const;
  // The per-address count of one code: a new code starts from zero.
  static std::string TriesKey(const store::OtpRecord& otp, const std::string& address);

  store::MemberStore& store_;
  OtpNotifier& notifier_;
  std::string key_;
  OtpSettings settings_;
  // Guards the mail counters. Held only to check and count a mail, never across a call out: Send runs
  // inside the store's transactions, so this lock is taken while the store's is held.
  mutable std::mutex mails_mutex_;
  FailureCounter mails_by_email_, mails_by_address_, mails_by_connection_;
  // Guards the counters of wrong codes and, in Verify, the member's stored tries: from reading them to
  // writing them back, so that two threads never both spend the last try. Taken before the store's lock.
  std::mutex tries_mutex_;
  FailureCounter tries_, failures_by_address_;
};

}  // namespace ludo::server::ludo_ext
