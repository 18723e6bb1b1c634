// Issuing, mailing and checking one-time passwords.
#include "server/ludo/one_time_passwords.h"

#include <algorithm>
#include <ctime>

#include "server/core/log.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/secrets.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::ludo_ext {

namespace {
// Issues one-time passwords and checks the codes members type in, with limits on both sides. Send
// counts the mail under mails_mutex_, stores a keyed hash of a new code and then hands the plain
// code to the notifier. Verify hashes the typed code in the same way, compares it with the stored
// hash and charges a wrong one to the member's row and to two counters in memory. Usable asks
// beforehand whether the pending code can still be tried from an address.
constexpr std::size_t kKeys = 50000;
constexpr auto kQuietHour = std::chrono::hours(1);
constexpr const char* kExpired = "The one-time password has expired or was never sent. Log in again to get a new one.";
constexpr const char* kNoTries = "Invalid OTP. No tries left: log in again to get a new one.";

std::string ConnectionKey(const Origin& origin) { return std::to_string(origin.connection); }
}  // namespace

OneTimePasswords::OneTimePasswords(store::MemberStore& store, OtpNotifier& notifier, std::string key,
                                   OtpSettings settings)
    : store_(store),
      notifier_(notifier),
      key_(std::move(key)),
      settings_(settings),
      mails_by_email_(kKeys, kQuietHour),
      mails_by_address_(kKeys, kQuietHour),
      mails_by_connection_(kKeys, kQuietHour),
      tries_(kKeys, kQuietHour),
      failures_by_address_(kKeys, kQuietHour) {}

// The member's id is hashed with the code, so equal codes of two members give different hashes.
// The colon keeps id and code apart.
std::string OneTimePasswords::Stored(std::int64_t member, const std::string& code) const {
  return KeyedHash(key_, std::to_string(member) + ":" + code);
}

// Sixteen hex digits of the stored hash stand for the code, so the plain code is not kept in the
// counter.
std::string OneTimePasswords::TriesKey(const store::OtpRecord& otp, const std::string& address) {
  return otp.code_hash.substr(0, 16) + " " + address;
}

// The answer may be out of date once the lock is released; Send checks again for itself.
bool OneTimePasswords::MailLimited(const std::string& email, const Origin& origin) const {
  const std::lock_guard guard(mails_mutex_);
  return MailLimitReached(email, origin, Clock::now());
}

// Reaching one of the three limits is enough. With 5 mails per e-mail address, counts 0 to 4 pass
// and a sixth mail is refused.
bool OneTimePasswords::MailLimitReached(const std::string& email, const Origin& origin, Clock::time_point now) const {
  return mails_by_email_.Get(FoldedUsername(email), now).failures >= settings_.mails_per_email ||
         mails_by_address_.Get(origin.address, now).failures >= settings_.mails_per_address ||
         mails_by_connection_.Get(ConnectionKey(origin), now).failures >= settings_.mails_per_connection;
}

bool OneTimePasswords::Send(const store::MemberRecord& member, const Origin& origin) {
  {
    // Checked and counted in one step, so two threads asking at the limit cannot both pass it.
    const std::lock_guard guard(mails_mutex_);
    const auto now = Clock::now();
    if (MailLimitReached(member.email, origin, now)) return false;
    // Counted before the code is made and delivered, so a failed delivery uses up a mail too.
    mails_by_email_.Record(FoldedUsername(member.email), now);
    mails_by_address_.Record(origin.address, now);
    mails_by_connection_.Record(ConnectionKey(origin), now);
  }
  const std::string code = NewOtp();
  // Stored before it is mailed, so a code that arrives can be checked. If delivery then fails, the
  // new code still stands in place of the earlier one.
  store_.SetOtp(member.id, store::OtpRecord{Stored(member.id, code), WallClockNow() + settings_.valid_seconds,
                                            settings_.tries_per_member});
  if (notifier_.Deliver(member.username, member.email, code)) return true;
  LogLine("could not deliver the one-time password of " + member.username);
  return false;
}

bool OneTimePasswords::Usable(std::int64_t member, const std::string& address) {
  auto otp = store_.GetOtp(member);
  // The moment of expiry already counts as expired: with 600 valid seconds, second 600 is too
  // late.
  if (!otp || otp->expires_at <= WallClockNow() || otp->tries_left <= 0) return false;
  const std::lock_guard guard(tries_mutex_);
  return tries_.Get(TriesKey(*otp, address), Clock::now()).failures < settings_.tries_per_address;
}

OneTimePasswords::Outcome OneTimePasswords::Verify(const store::MemberRecord& member, const std::string& code,
                                                   const std::string& address) {
  const std::lock_guard guard(tries_mutex_);
  const auto now = Clock::now();
  auto otp = store_.GetOtp(member.id);
  if (!otp || otp->expires_at <= WallClockNow() || otp->tries_left <= 0) {
    // Clears away a row that can no longer be used; without it the next check finds no code and
    // gives the same answer.
    if (otp) store_.DeleteOtp(member.id);
    return {false, kExpired};
  }
  // Tested before the code is compared, so an address at its limit is refused even with the right
  // code, and the refusal adds nothing to the counters.
  if (failures_by_address_.Get(address, now).failures >= settings_.failures_per_address)
    return {false, "Too many wrong one-time passwords from your network. Try again later."};
  const std::string tries_key = TriesKey(*otp, address);
  if (tries_.Get(tries_key, now).failures >= settings_.tries_per_address) return {false, kNoTries};
  // A match leaves the tries and the counters as they were.
  if (SecretsEqual(Stored(member.id, code), otp->code_hash)) return {true, ""};
  // The store first: when it is busy the request runs again later, and this wrong code is counted once.
  const int left_in_all = otp->tries_left - 1;
  // The row goes with the last try, so a later check from any address meets the "expired" answer.
  if (left_in_all > 0) store_.SetOtpTries(member.id, left_in_all);
  else store_.DeleteOtp(member.id);
  failures_by_address_.Record(address, now);
  // The member is told the tighter of two limits. With 5 tries per address and Record returning 3,
  // left_here is 2; if the code has 1 try left in all, the message says 1.
  const int left_here = settings_.tries_per_address - tries_.Record(tries_key, now);
  const int left = std::min(left_here, left_in_all);
  LogLine("wrong one-time password for " + member.username + " from " + address);
  if (left <= 0) return {false, kNoTries};
  return {false, "Invalid OTP. " + std::to_string(left) + (left == 1 ? " try" : " tries") + " left."};
}

}  // namespace ludo::server::ludo_ext
