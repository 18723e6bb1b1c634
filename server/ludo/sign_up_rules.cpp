// Sign-up checks shared by the game server's "SignUp" and the account service's registration.
#include "server/ludo/sign_up_rules.h"

#include "protocol/account_limits.h"
#include "protocol/utf8.h"
#include "server/ludo/name_rules.h"

namespace ludo::server::ludo_ext {

namespace pr = protocol;

namespace {
bool ValidEmail(const std::string& email) {
  const auto at = email.find('@');
  return email.size() <= pr::kMaxEmailBytes && at != std::string::npos && at > 0 &&
         email.find('.', at) != std::string::npos && email.find_first_of(" \t\r\n") == std::string::npos;
}

// A sponsor that may be named: confirmed and active (an unconfirmed account may still expire and vanish).
std::int64_t SponsorId(store::MemberStore& store, std::string_view name) {
  if (!ValidUsername(name)) return 0;
  const auto member = store.FindMember(name);
  return member && member->otp_verified && member->active_status ? member->id : 0;
}
}  // namespace

std::string SignUpProblem(const store::NewMember& m, std::string_view password) {
  if (!ValidUsername(m.username)) return "The user name must have 3 to 24 letters, digits or the signs _ . -";
  // Counted in characters, as the message and the app's password field count them.
  if (const std::size_t length = pr::Utf8Length(password);
      length < pr::kMinPasswordChars || length > pr::kMaxPasswordChars)
    return "The password must have 6 to 128 characters.";
  if (!ValidEmail(m.email)) return "Enter a valid e-mail address.";
  if (m.name.size() > 64) return "The name is too long.";
  if (!ValidDisplayName(m.name)) return "The name may not contain control or invisible characters.";
  return {};
}

SponsorChoice ChooseSponsor(store::MemberStore& store, std::string_view named, std::string_view default_sponsor) {
  if (named.empty()) return {default_sponsor.empty() ? 0 : SponsorId(store, default_sponsor), {}};
  if (const std::int64_t id = SponsorId(store, named)) return {id, {}};
  return {0, "The sponsor is not a member. Check the sponsor's user name, or leave it empty."};
}

}  // namespace ludo::server::ludo_ext
