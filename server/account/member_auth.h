// The two checks of every account request: the API key, and the member a bearer session token belongs to.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/account/account_request.h"
#include "server/store/sqlite_connection.h"

namespace ludo::server::account {

// The "SecretKey" header against the configured key's hash (HashSecret), in time that does not depend on
// where they differ: both are compared as hashes, so not even the sent key's length shows.
bool ApiKeyMatches(std::string_view sent, std::string_view configured_hash);
// The session token of an "Authorization: Bearer ..." header; empty when the header is missing or malformed.
std::string_view BearerToken(std::string_view authorization);
// The active member whose session token (stored as its hash, like the game server's zone login) is live
// at `now` (unix seconds). Read on every request, so a logout or a password change takes effect at once.
std::optional<AuthenticatedMember> TokenMember(store::SqliteConnection& reader, std::string_view token,
                                               std::int64_t now);

}  // namespace ludo::server::account
