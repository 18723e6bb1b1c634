// The account commands "SignUp", "VerifyOtp", "Login" and "EndSession", and the zone login with session tokens.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_set>

#include "server/core/extension.h"
#include "server/core/pending_request.h"
#include "server/core/worker_pool.h"
#include "server/ludo/login_throttle.h"
#include "server/ludo/one_time_passwords.h"
#include "server/ludo/otp_notifier.h"
#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

struct AccountSettings {
  std::string min_client_version = "1.0";
  OtpSettings otp;
  int session_token_days = 30;
  // An account not confirmed with its one-time password within this time is deleted, freeing its name.
  int unverified_account_hours = 24;
  // Hashing jobs waiting at most; beyond it account commands are refused as "busy".
  std::size_t max_pending_hashes = 64;
  // Hashing jobs of one source address at most (each connection has at most one).
  std::size_t max_pending_hashes_per_address = 8;
  // The sponsor of a member who names none at sign-up (a user name); empty, or no such member: none.
  std::string default_sponsor;
};

// Compares dotted version texts numerically ("1.10" > "1.9"); an empty text is below everything.
bool VersionBelow(const std::string& version, const std::string& minimum);

class AccountService {
 public:
  // `server_key`: the server's secret (LoadOrCreateServerKey), under which one-time passwords are stored.
  AccountService(GameServer& server, store::MemberStore& store, OtpNotifier& notifier, AccountSettings settings,
                 std::string server_key);

  // Adds the commands to a zone's table: "SignUp", "Login", "VerifyOtp" (guests) and "EndSession" (members:
  // the lobby's log-out, which revokes the session token the connection logged in with).
  void Register(CommandTable& commands);
  // Zone login: an empty name is a guest; a member's name is admitted only with a live session token of an
  // active account, the name compared without regard to letter case.
  void Authenticate(const LoginRequest& request, const std::function<void(LoginDecision)>& done);

 private:
  // A password login on its way: held back by the throttle's delay, then checked on a worker.
  struct PendingLogin {
    std::string name, password;
    Origin origin;
    PendingRequest request;
  };
  void SignUp(Request& request);
  void Login(Request& request);
  void CheckPassword(PendingLogin login);
  // The worker pool's limits of password hashing jobs.
  WorkerPool::Limits HashLimits() const;
  void AnswerPasswordLogin(Request& request, const Origin& origin, const store::MemberRecord& member);
  void VerifyOtp(Request& request);
  void EndSession(Request& request);
  // Checks shared by SignUp and Login; answers and returns false when the request cannot go on.
  bool Admissible(Request& request, const char* member_key);
  // Deletes the accounts whose confirmation time is over, so their names are free again; at most once a
  // minute unless `at_once`.
  void DropExpiredUnverified(bool at_once);
  // Accounts signed up before this time (UTC text) and still unconfirmed have expired.
  std::string UnverifiedCutoff() const;
  // Stores the login and a new session token (with `also_store`'s writes, in one transaction; expired
  // tokens are deleted on the way), then binds the account to the caller's connection and answers with
  // the record and the token.
  void CompleteLogin(Request& request, const store::MemberRecord& member, const std::string& message,
                     const std::function<void()>& also_store = {});

  // Whether the connection's password login waits out the throttle's delay.
  bool LoginDelayed(std::uint64_t connection) const;
  void SetLoginDelayed(std::uint64_t connection, bool delayed);

  // Commands run on the io thread of the asking connection, several at once: the store, the one-time
  // passwords and the throttle guard their own state; the rest is set before the server starts or below.
  GameServer& server_;
  store::MemberStore& store_;
  const AccountSettings settings_;
  OneTimePasswords otps_;
  LoginThrottle throttle_;
  std::string dummy_hash_;  // verified against when the name is unknown, so both cases take as long
  // Guards the two fields below; held only to read or change them, never across a call out.
  mutable std::mutex mutex_;
  // Connections whose password login waits out the throttle's delay: they count as having a hash pending.
  std::unordered_set<std::uint64_t> delayed_logins_;
  std::chrono::steady_clock::time_point next_unverified_sweep_{};
};

}  // namespace ludo::server::ludo_ext
