// Password hashes, session tokens and one-time passwords, all from libsodium.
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
// BLAKE2b-256 of the text as hex: how tokens and one-time passwords are stored.
std::string HashSecret(std::string_view secret);
// Constant-time equality of two texts of the same length.
bool SecretsEqual(std::string_view a, std::string_view b);

}  // namespace ludo::server::ludo_ext
