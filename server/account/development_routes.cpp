// The login check and registration answer as for any member (Argon2id, throttled, sign-up's rules); results are
// refused.
#include "server/account/development_routes.h"

#include <memory>
#include <string>

#include "server/account/account_error.h"
#include "server/account/password_jobs.h"
#include "server/core/log.h"
#include "server/ludo/login_throttle.h"
#include "server/ludo/name_rules.h"
#include "server/ludo/secrets.h"
#include "server/ludo/sign_up_rules.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"
#include "server/store/sqlite_store.h"

namespace ludo::server::account {

namespace {

using nlohmann::json;

constexpr const char* kBadLogin = "Wrong user name or password.";

// What the two checks share for the whole service: a store for members (its own connection, which writes
// rarely), the throttle of failed logins, a hash to verify against when a name is unknown (so both cases
// take as long), and the bound on password hashing.
struct MemberDesk {
  MemberDesk(const std::string& path, unsigned password_jobs)
      : store(path), dummy_hash(ludo_ext::HashPassword("no-such-member").value_or("")), jobs(password_jobs) {}
  store::SqliteStore store;
  ludo_ext::LoginThrottle throttle;
  std::string dummy_hash;
  PasswordJobs jobs;
};

AccountAnswer LoginCheck(MemberDesk& desk, const AccountRequest& r) {
  const std::string name = r.Field("userid"), password = r.Field("password");
  // A name no account can have is refused before it reaches the throttle, the store or the log.
  if (!ludo_ext::ValidUsername(name)) throw AccountError(401, kBadLogin);
  const std::string address = r.http().remote_addr;
  const auto now = ludo_ext::LoginThrottle::Clock::now();
  if (const long wait = desk.throttle.LockedFor(name, address, now); wait > 0)
    throw AccountError(429, "Too many failed logins. Try again in " + std::to_string(wait) + " seconds.");
  // The game server holds a slowed login back; a check on an HTTP thread is refused instead, so that
  // guesses at one name from many addresses hold no threads.
  if (desk.throttle.DelayFor(name, now).count() > 0)
    throw AccountError(429, "Too many failed logins for this name. Try again in a few seconds.");
  const auto member = desk.store.FindMember(name);
  const bool good = desk.jobs.Run([&] {
    return ludo_ext::VerifyPassword(member ? member->password_hash : desk.dummy_hash, password);
  }) && member;
  if (!good) {
    desk.throttle.RecordFailure(name, address, ludo_ext::LoginThrottle::Clock::now());
    throw AccountError(401, kBadLogin);
  }
  desk.throttle.RecordSuccess(name, address);
  if (!member->active_status) throw AccountError(403, "This account is not active. Please contact support.");
  if (!member->otp_verified)
    throw AccountError(403, "This account is not confirmed yet: log in to the game to get its one-time password.");
  return AccountAnswer::Json({{"message", "Login successful"}, {"userid", member->username}});
}

AccountAnswer Register(MemberDesk& desk, const AccountRequest& r) {
  store::NewMember m;
  m.username = r.Field("username");
  const std::string full_name = r.Field("firstname") + (r.Field("lastname").empty() ? "" : " " + r.Field("lastname"));
  m.name = full_name.find_first_not_of(' ') == std::string::npos ? m.username : full_name;
  m.email = r.Field("email");
  m.device_type = "web";
  const std::string password = r.Field("password");
  if (const std::string problem = ludo_ext::SignUpProblem(m, password); !problem.empty())
    throw AccountError(400, problem);
  // No default sponsor here: registration names its sponsor or has none.
  const ludo_ext::SponsorChoice sponsor = ludo_ext::ChooseSponsor(desk.store, r.Field("sponser_id"), "");
  if (!sponsor.refusal.empty()) throw AccountError(400, sponsor.refusal);
  m.sponsor_id = sponsor.id;
  const auto hash = desk.jobs.Run([&] { return ludo_ext::HashPassword(password); });
  if (!hash) throw AccountError(503, "The server is busy. Please try again.");
  m.password_hash = *hash;
  const std::time_t now = ludo_ext::WallClockNow();
  if (!desk.store.CreateMember(m, ludo_ext::UtcText(now), ludo_ext::UtcDate(now)))
    throw AccountError(409, "Username already exists");
  LogLine("account registered over the account service: " + m.username);
  return AccountAnswer::Json(
      {{"message", "Account created. Log in to the game to confirm it with the one-time password we send."},
       {"userid", m.username}});
}

}  // namespace

void AddDevelopmentRoutes(AccountRoutes& routes) {
  auto desk = std::make_shared<MemberDesk>(routes.db_path(), routes.settings().password_jobs);
  routes.Post("/api/AccountAPI", Access::KeyOnly(), [desk](AccountRequest& r) { return LoginCheck(*desk, r); });
  routes.Post("/api/AccountAPI/User_Register", Access::KeyOnly(),
              [desk](AccountRequest& r) { return Register(*desk, r); });
  // Results come from the referee of each match on the game server, never from a player's device.
  routes.Post("/api/AccountAPI/Game_Result", Access::KeyOnly(), [](AccountRequest&) -> AccountAnswer {
    throw AccountError(403,
                       "Match results come from the game server, which referees every match; this service does "
                       "not accept them.");
  });
}

}  // namespace ludo::server::account
