// The API key compared in constant time; the session token looked up by its hash on the thread's reader.
#include "server/account/member_auth.h"

#include "server/ludo/secrets.h"

namespace ludo::server::account {

// Checks a request's two secrets, the API key and the session token, by hashing what was sent and
// comparing or looking up only the hash.
bool ApiKeyMatches(std::string_view sent, std::string_view configured_hash) {
  return ludo_ext::SecretsEqual(ludo_ext::HashSecret(sent), configured_hash);
}

std::string_view BearerToken(std::string_view authorization) {
  constexpr std::string_view kScheme = "Bearer ";
  // The scheme must match exactly, capitals included, and at least one character must follow it.
  if (authorization.size() <= kScheme.size() || authorization.substr(0, kScheme.size()) != kScheme) return {};
  // The result is a view into the caller's header text, which must outlive it.
  return authorization.substr(kScheme.size());
}

std::optional<AuthenticatedMember> TokenMember(store::SqliteConnection& reader, std::string_view token,
                                               std::int64_t now) {
  if (token.empty()) return std::nullopt;
  // The expiry test is strict: a session whose expires_at equals now no longer counts.
  auto s = reader.Prepared(
      "SELECT m.id, m.username FROM sessions s JOIN members m ON m.id = s.member_id "
      "WHERE s.token_hash = ?1 AND s.expires_at > ?2 AND m.active_status = 1");
  std::string hash = ludo_ext::HashSecret(token);
  s.Bind(1, hash).Bind(2, now);
  if (!s.Step()) return std::nullopt;
  return AuthenticatedMember{s.Int(0), s.Text(1), std::move(hash)};
}

}  // namespace ludo::server::account
