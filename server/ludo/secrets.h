// Password hashes, session tokens, one-time passwords and the server key, all from libsodium.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludo::server::ludo_ext {

// Must run once before any other function here (sodium_init); false when libsodium cannot start.
bool InitSecrets();
// Argon2id with libsodium's interactive limits (slow on purpose: run it on the worker pool).
std::optional<std::string> HashPassword(std::string_view password);
bool VerifyPassword(const std::string& hash, std::string_view password);
// 32 random bytes as 64 lower-case hex digits.
std::string NewSessionToken();
// A six-digit code, uniform over 000000..999999.
std::string NewOtp();
// BLAKE2b-256 of the text as hex: how session tokens (256 random bits, not guessable) are stored.
std::string HashSecret(std::string_view secret);
// HMAC-SHA-256 of the text under the key, as hex: how one-time passwords are stored, so that a reader of
// the database without the server's key cannot try the million codes against a row.
std::string KeyedHash(std::string_view key, std::string_view text);
// The server's secret key, 32 bytes in the file at `path`: read when present (the file is made 0600),
// created with mode 0600 from the CSPRNG when missing. Throws std::runtime_error when it cannot be.
std::string LoadOrCreateServerKey(const std::string& path);
// Constant-time equality of two texts of the same length.
bool SecretsEqual(std::string_view a, std::string_view b);

}  // namespace ludo::server::ludo_ext
