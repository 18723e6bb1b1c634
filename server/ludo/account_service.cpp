// Account commands: sign-up with an Argon2id hash and a one-time password, OTP confirmation, password login, log-out.
#include "server/ludo/account_service.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "protocol/account_limits.h"
#include "protocol/lobby_names.h"
#include "protocol/utf8.h"
#include "server/core/game_server.h"
#include "server/core/log.h"
#include "server/core/log_text.h"
#include "server/core/pending_request.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/secrets.h"
#include "server/ludo/sign_up_rules.h"
#include "server/ludo/status_answer.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::ludo_ext {

namespace pr = protocol;
namespace names = protocol::lobby;

// Runs the account commands from first check to answer. Sign-up and login pass Admissible on the
// asking connection, hand the slow password hashing to the worker pool, and finish in a callback
// that holds the request as a PendingRequest. Password login and one-time password confirmation
// both end in CompleteLogin, which stores a session token's hash, binds the account and returns
// the token. Authenticate later takes that token as the password of a zone login, and EndSession
// revokes it. The store, throttle and one-time passwords are shared by all connections, while
// mutex_ covers the delayed logins and the sweep time.
bool VersionBelow(const std::string& version, const std::string& minimum) {
  if (version.empty()) return true;
  // strtol reads the leading digits of a piece, so "2-beta" counts as 2 and a piece without digits
  // as 0.
  auto parts = [](const std::string& text) {
    std::vector<long> out;
    std::stringstream s(text);
    std::string piece;
    while (std::getline(s, piece, '.')) out.push_back(std::strtol(piece.c_str(), nullptr, 10));
    return out;
  };
  auto a = parts(version), b = parts(minimum);
  const std::size_t n = std::max(a.size(), b.size());
  // Padding with zeros makes "1" equal to "1.0"; without it the shorter vector would compare as
  // lower.
  a.resize(n, 0);
  b.resize(n, 0);
  // Vectors compare piece by piece from the left: {1, 9} is below {1, 10} because 9 < 10, although
  // "1.9" sorts after "1.10" as text.
  return a < b;
}

namespace {
// The answer of "SignUp" and "Login": the status, the message and the member record under `record_key`.
pr::ParamObject RecordAnswer(bool status, const std::string& message, const char* record_key, std::string record = {},
                             bool version_error = false) {
  pr::ParamObject o = StatusAnswer(status, message);
  o.PutBool(names::key::kVersionError, version_error);
  o.PutUtfString(record_key, std::move(record));
  return o;
}

// A user without a session gets the placeholder address "?" and connection 0.
Origin OriginOf(const User& user) {
  return user.session ? Origin{user.session->address(), user.session->id()} : Origin{"?", 0};
}

// One text for a malformed name, an unknown name and a wrong password, so the answer does not tell
// which it was.
constexpr const char* kBadLogin = "Invalid username or password";
constexpr const char* kMailLimited = "Too many one-time passwords were sent. Please try again later.";
constexpr const char* kBusy = "The server is busy. Please try again in a moment.";
// The property of a member's user that holds the hash of the session token it logged in with.
constexpr const char* kTokenHashKey = "sessionTokenHash";
}  // namespace

// The one-time passwords read settings_.otp, not settings.otp, since the parameter has been moved
// from by then. This relies on settings_ being declared before otps_ in the class.
AccountService::AccountService(GameServer& server, store::MemberStore& store, OtpNotifier& notifier,
                               AccountSettings settings, std::string server_key)
    : server_(server),
      store_(store),
      settings_(std::move(settings)),
      otps_(store, notifier, std::move(server_key), settings_.otp) {
  // The hash of a random token that is kept nowhere; hashed once here, so that a login with an
  // unknown name has something to verify against.
  dummy_hash_ = HashPassword(NewSessionToken()).value_or("");
}

// The handlers capture this, so the service must outlive the command table.
void AccountService::Register(CommandTable& commands) {
  commands.Add(names::kSignUp, Access::kGuest, [this](Request& r) { SignUp(r); });
  commands.Add(names::kLogin, Access::kGuest, [this](Request& r) { Login(r); });
  commands.Add(names::kVerifyOtp, Access::kGuest, [this](Request& r) { VerifyOtp(r); });
  commands.Add(names::kEndSession, Access::kMember, [this](Request& r) { EndSession(r); });
}

// The checks run from cheap to costly, and a refusal is answered here under member_key, the record
// key of the calling command. After false the caller must return without a second answer.
bool AccountService::Admissible(Request& r, const char* member_key) {
  auto refuse = [&](const std::string& text, bool version_error) {
    r.Reply(RecordAnswer(false, text, member_key, "", version_error));
    return false;
  };
  // A client that sends no version counts as too old. This is the one refusal with the version
  // error flag set.
  if (VersionBelow(r.params.GetUtfString(names::key::kVersion), settings_.min_client_version))
    return refuse(
        "This version of the app is too old. Please update to version " + settings_.min_client_version + " or later.",
        true);
  const std::string& name = r.params.GetUtfString(names::key::kUserName);
  // A connection already bound to an account may log in again under the same name, whatever its
  // letter case, but not switch to another.
  if (!r.user->guest && FoldedUsername(r.user->name) != FoldedUsername(name))
    return refuse("Log out of the account " + r.user->name + " first.", false);
  // Password hashing is the costly part: one job per connection at a time, a bounded share per address.
  const Session& session = *r.user->session;
  // A login waiting out its delay has no job in the pool yet, so it is looked up separately;
  // otherwise a connection could pile up logins during the delay.
  if (server_.workers().OutstandingFor(session.id()) > 0 || LoginDelayed(session.id()))
    return refuse("Your previous request is still being handled. Please wait for its answer.", false);
  // A first check; the worker pool checks again when it takes the job, as other io threads queue jobs too.
  if (server_.workers().OutstandingFrom(session.address()) >= settings_.max_pending_hashes_per_address ||
      server_.workers().Outstanding() >= settings_.max_pending_hashes)
    return refuse(kBusy, false);
  // Comes after the checks, so a refused request causes no write.
  DropExpiredUnverified(false);
  return true;
}

// With 24 hours the cutoff lies 86400 seconds back. It is compared with sign-up times as text, so
// UtcText must keep a format that sorts by time.
std::string AccountService::UnverifiedCutoff() const {
  return UtcText(WallClockNow() - std::int64_t{3600} * settings_.unverified_account_hours);
}

void AccountService::DropExpiredUnverified(bool at_once) {
  // A sweep is a write, so it runs at most once a minute; a sign-up for an expired name asks at once.
  {
    // The lock covers only the decision and ends before the store is called.
    const std::lock_guard guard(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (!at_once && now < next_unverified_sweep_) return;
    // Set before the deletion, so other threads arriving meanwhile skip the sweep. A sweep asked
    // for at once also moves the next regular one.
    next_unverified_sweep_ = now + std::chrono::minutes(1);
  }
  if (const int dropped = store_.DeleteUnverifiedSignedUpBefore(UnverifiedCutoff()); dropped > 0)
    LogLine(std::to_string(dropped) + " unconfirmed account(s) expired");
}

// Everything that can refuse without hashing is tried first. The row itself is written only in the
// callback, once the hash is there.
void AccountService::SignUp(Request& r) {
  if (!Admissible(r, names::key::kUserData)) return;
  auto refuse = [&r](const std::string& text) { r.Reply(RecordAnswer(false, text, names::key::kUserData)); };
  store::NewMember m;
  m.username = r.params.GetUtfString(names::key::kUserName);
  // The display name falls back to the user name when none was sent.
  m.name = r.params.GetUtfString(names::key::kName).empty() ? m.username : r.params.GetUtfString(names::key::kName);
  m.email = r.params.GetUtfString(names::key::kEmail);
  // Overlong device texts are cut, not refused.
  m.device_type = std::string(pr::Utf8Prefix(r.params.GetUtfString(names::key::kDeviceType), 32));
  m.device_id = std::string(pr::Utf8Prefix(r.params.GetUtfString(names::key::kDeviceId), 128));
  const std::string password = r.params.GetUtfString(names::key::kPassword);
  if (const std::string problem = SignUpProblem(m, password); !problem.empty()) return refuse(problem);
  const SponsorChoice sponsor =
      ChooseSponsor(store_, r.params.GetUtfString(names::key::kSponsor), settings_.default_sponsor);
  if (!sponsor.refusal.empty()) return refuse(sponsor.refusal);
  m.sponsor_id = sponsor.id;
  if (auto taken = store_.FindMember(m.username)) {
    // With a 24 hour limit, an unconfirmed account signed up 25 hours ago no longer holds its
    // name, while a confirmed one keeps it however old it is.
    const bool expired = !taken->otp_verified && taken->sign_up_date_time < UnverifiedCutoff();
    if (expired) DropExpiredUnverified(true);
    // Looked up again after the sweep, because the name may still be held, for instance by a
    // sign-up that took it in between.
    if (!expired || store_.FindMember(m.username)) return refuse("Username already exists");
  }
  const Origin origin = OriginOf(*r.user);
  // Asked before the hash is queued, so a sign-up whose code could not be mailed costs no worker
  // time.
  if (otps_.MailLimited(m.email, origin)) return refuse(kMailLimited);
  const bool queued = server_.workers().Run(
      PendingRequest(r), [password] { return HashPassword(password); },
      [this, m = std::move(m), origin](Request& later, const std::optional<std::string>& hash) {
        std::optional<store::MemberRecord> member;
        // No hash means that hashing failed; member then stays empty and the answer below says the
        // server is busy.
        if (hash) {
          store::NewMember row = m;
          row.password_hash = *hash;
          const std::time_t now = WallClockNow();
          // The member and its one-time password are stored together or not at all.
          store_.Atomically([&] {
            // This decides who gets the name. Two sign-ups can both pass the earlier lookup while
            // their hashes are pending; the second to arrive here gets no id.
            if (auto id = store_.CreateMember(row, UtcText(now), UtcDate(now))) {
              member = store_.FindMemberById(*id);
              if (member) otps_.Send(*member, origin);
            }
          });
        }
        pr::ParamObject o;
        if (member) {
          LogLine("account created: " + member->username);
          o = RecordAnswer(true, "Account created. Enter the one-time password we sent you.", names::key::kUserData,
                           UserDetailJson(*member, WallClockNow()));
        } else {
          o = RecordAnswer(false, hash ? "Username already exists" : "The server is busy. Please try again.",
                           names::key::kUserData);
        }
        later.Reply(o);
      },
      HashLimits());
  if (!queued) refuse(kBusy);
}

// The request may be held back twice: by the throttle's delay, then in the worker pool.
// PendingLogin carries what is needed across both waits.
void AccountService::Login(Request& r) {
  if (!Admissible(r, names::key::kLoginData)) return;
  const std::string name = r.params.GetUtfString(names::key::kUserName);
  // A name no account can have is refused before it reaches the throttle, the store or the log.
  if (!ValidUsername(name)) return r.Reply(RecordAnswer(false, kBadLogin, names::key::kLoginData));
  const Origin origin = OriginOf(*r.user);
  const auto now = LoginThrottle::Clock::now();
  // A lock is answered before any hashing, so attempts during it cost almost nothing.
  if (const long wait = throttle_.LockedFor(name, origin.address, now); wait > 0)
    return r.Reply(RecordAnswer(false, "Too many failed logins. Try again in " + std::to_string(wait) + " seconds.",
                                names::key::kLoginData));
  PendingLogin login{name, r.params.GetUtfString(names::key::kPassword), origin, PendingRequest(r)};
  const auto delay = throttle_.DelayFor(name, now);
  if (delay.count() == 0) return CheckPassword(std::move(login));
  // Copied out because login is moved into the timer's lambda below.
  const std::uint64_t connection = origin.connection;
  // Marked before the timer starts, so the next login on this connection is already refused by
  // Admissible.
  SetLoginDelayed(connection, true);
  server_.After(delay, [this, connection, login = std::move(login)] {
    // The login goes on on the asker's io thread (Continue takes it there).
    login.request.Continue([this, connection, login](Request&) {
      // The mark goes just before CheckPassword queues the job; from then on the pool's own count
      // holds the connection to one login.
      SetLoginDelayed(connection, false);
      CheckPassword(login);
    });
  });
}

bool AccountService::LoginDelayed(std::uint64_t connection) const {
  const std::lock_guard guard(mutex_);
  return delayed_logins_.contains(connection);
}

void AccountService::SetLoginDelayed(std::uint64_t connection, bool delayed) {
  const std::lock_guard guard(mutex_);
  if (delayed) delayed_logins_.insert(connection);
  else delayed_logins_.erase(connection);
}

// Looks up the hash, verifies it on a worker and acts on the result in the callback. An unknown
// name takes the same path with the dummy hash and member id 0.
void AccountService::CheckPassword(PendingLogin login) {
  auto member = store_.FindMember(login.name);
  const std::string hash = member ? member->password_hash : dummy_hash_;
  // Taken out first: the order in which the two lambdas below capture is unspecified.
  std::string password = std::exchange(login.password, {});
  // A copy of its own, as login is moved into the callback but the request is still needed if the
  // pool refuses the job.
  const PendingRequest request = login.request;
  const bool queued = server_.workers().Run(
      request, [hash, password = std::move(password)] { return VerifyPassword(hash, password); },
      [this, login = std::move(login), member_id = member ? member->id : 0](Request& later, bool ok) {
        // Id 0 fails whatever the verification says. The member is read again because the account
        // may have changed or gone while the job waited.
        auto current = ok && member_id ? store_.FindMemberById(member_id) : std::nullopt;
        if (!current) {
          // Unknown names are counted like wrong passwords, so being locked out does not show
          // whether a name exists.
          throttle_.RecordFailure(login.name, login.origin.address, LoginThrottle::Clock::now());
          LogLine("failed login for " + LogText(login.name) + " from " + login.origin.address);
          return later.Reply(RecordAnswer(false, kBadLogin, names::key::kLoginData));
        }
        // The right password alone clears the record, even if the account turns out inactive or
        // unconfirmed.
        throttle_.RecordSuccess(login.name, login.origin.address);
        AnswerPasswordLogin(later, login.origin, *current);
      },
      HashLimits());
  if (!queued)
    request.Continue([](Request& later) { later.Reply(RecordAnswer(false, kBusy, names::key::kLoginData)); });
}

// The same two settings as in Admissible; change both places together.
WorkerPool::Limits AccountService::HashLimits() const {
  return {settings_.max_pending_hashes_per_address, settings_.max_pending_hashes};
}

// The password was right: an inactive account is told so, an unconfirmed one gets (when needed) a new
// code, a confirmed one is logged in.
void AccountService::AnswerPasswordLogin(Request& r, const Origin& origin, const store::MemberRecord& member) {
  if (!member.active_status) return r.Reply(RecordAnswer(false, kAccountInactive, names::key::kLoginData));
  if (member.otp_verified) return CompleteLogin(r, member, "Login successful");
  // A code that is still usable is kept and no mail goes out; Send runs only without one, and its
  // failure is reported as the mail limit.
  if (!otps_.Usable(member.id, origin.address) && !otps_.Send(member, origin))
    return r.Reply(RecordAnswer(false, kMailLimited, names::key::kLoginData));
  // Status true here does not mean logged in: no session token is added, and the client must go on
  // with VerifyOtp.
  r.Reply(RecordAnswer(true, "Confirm your account with the one-time password we sent you.", names::key::kLoginData,
                       UserDetailJson(member, WallClockNow())));
}

// Does not go through Admissible, as no password is hashed here; the rule against switching
// accounts is therefore repeated.
void AccountService::VerifyOtp(Request& r) {
  const std::string name = r.params.GetUtfString(names::key::kUserName);
  auto refuse = [&r](const std::string& text) { r.Reply(StatusAnswer(false, text)); };
  if (!r.user->guest && FoldedUsername(r.user->name) != FoldedUsername(name))
    return refuse("Log out of the account " + r.user->name + " first.");
  auto member = ValidUsername(name) ? store_.FindMember(name) : std::nullopt;
  if (!member) return refuse("The one-time password has expired or was never sent. Log in again to get a new one.");
  if (!member->active_status) return refuse(kAccountInactive);
  const auto outcome = otps_.Verify(*member, r.params.GetUtfString(names::key::kOtp), OriginOf(*r.user).address);
  if (!outcome.verified) return refuse(outcome.message);
  // Deleting the code and marking the account run inside CompleteLogin's transaction, so a code is
  // not used up without the login being stored. Capturing by reference works because they are
  // called before CompleteLogin returns.
  CompleteLogin(r, *member, "Account verified", [&] {
    store_.DeleteOtp(member->id);
    store_.MarkVerified(member->id);
  });
}

void AccountService::EndSession(Request& r) {
  const std::string token_hash = r.user->properties.GetUtfString(kTokenHashKey);
  // Also the answer to a second log-out, since the first removes the property.
  if (token_hash.empty()) return r.Reply(StatusAnswer(false, "This connection has no session to end."));
  store_.DeleteSession(token_hash);
  r.user->properties.Remove(kTokenHashKey);
  LogLine("session ended by " + r.user->name);
  r.Reply(StatusAnswer(true, "You are logged out."));
}

// The store and the user's properties get only the token's hash; the token itself leaves once, in
// this answer.
void AccountService::CompleteLogin(Request& r, const store::MemberRecord& member, const std::string& message,
                                   const std::function<void()>& also_store) {
  const std::string token = NewSessionToken();
  const std::time_t now = WallClockNow();
  // Written before the account is bound, so a failed write leaves the connection as it was.
  store_.Atomically([&] {
    if (also_store) also_store();
    store_.RecordLogin(member.id, UtcText(now));
    store_.PruneSessions(now);
    // 30 days give an expiry 2,592,000 seconds from now, computed in 64 bits.
    store_.AddSession(HashSecret(token), member.id, now + std::int64_t{86400} * settings_.session_token_days);
  });
  // Read again so that the answer shows the login and confirmation just stored; the caller's older
  // record is the fallback.
  auto fresh = store_.FindMemberById(member.id).value_or(member);
  server_.BindMember(*r.user, fresh.username, fresh.id);
  r.user->properties.PutUtfString(kTokenHashKey, HashSecret(token));
  pr::ParamObject o = RecordAnswer(true, message, names::key::kLoginData, UserDetailJson(fresh, now));
  o.PutUtfString(names::key::kSessionToken, token);
  r.Reply(o);
}

// Calls done exactly once on every path.
void AccountService::Authenticate(const LoginRequest& request, const std::function<void(LoginDecision)>& done) {
  LoginDecision d;
  if (request.user_name.empty()) {
    d.accepted = true;
    return done(std::move(d));
  }
  // A live token admits its member always: the throttle guards passwords, and a token (256 random bits)
  // cannot be guessed, so failures here are not counted and no stranger can lock a member out through them.
  d.code = pr::ErrorCode::kBadCredentials;
  // An impossible name or empty password skips both the hashing and the store lookup.
  const bool plausible = ValidUsername(request.user_name) && !request.password.empty();
  const std::string token_hash = plausible ? HashSecret(request.password) : "";
  auto member_id = plausible ? store_.FindSession(token_hash, WallClockNow()) : std::nullopt;
  auto member = member_id ? store_.FindMemberById(*member_id) : std::nullopt;
  // The token must belong to the named member, so a live token under someone else's name fails
  // with the same message as an unknown one.
  if (!member || FoldedUsername(member->username) != FoldedUsername(request.user_name)) {
    d.message = "A member's zone login needs the session token of a successful Login or VerifyOtp as its password.";
    return done(std::move(d));
  }
  if (!member->active_status) {
    d.code = pr::ErrorCode::kForbidden;
    d.message = kAccountInactive;
    return done(std::move(d));
  }
  d.accepted = true;
  d.guest = false;
  // The stored spelling is used, not the one the client typed.
  d.user_name = member->username;
  d.member_id = member->id;
  // Lets EndSession revoke the token on a connection that came in by zone login, just as after a
  // password login.
  d.properties.PutUtfString(kTokenHashKey, token_hash);
  done(std::move(d));
}

}  // namespace ludo::server::ludo_ext
