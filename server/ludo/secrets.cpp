// libsodium calls behind the secrets helpers.
#include "server/ludo/secrets.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace ludo::server::ludo_ext {

// Wraps libsodium for hashing, random values and comparison, and keeps the server key on disk.
// Passwords get a slow salted hash, session tokens a plain fast one, and one-time passwords one
// that depends on the server key. Digests and tokens leave as hex text, while the key itself stays
// raw bytes and may contain zeros.
bool InitSecrets() { return sodium_init() >= 0; }

std::optional<std::string> HashPassword(std::string_view password) {
  // The text written here holds the salt and the cost limits beside the hash, so VerifyPassword
  // needs no other stored value.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return std::nullopt;  // out of memory
  return std::string(out);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

namespace {
std::string Hex(const unsigned char* bytes, std::size_t n) {
  // One character more than the digits, because sodium_bin2hex also writes a closing zero: 32
  // bytes need 65, and pop_back leaves 64.
  std::string out(n * 2 + 1, '\0');
  sodium_bin2hex(out.data(), out.size(), bytes, n);
  out.pop_back();
  return out;
}
}  // namespace

std::string NewSessionToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  return Hex(bytes, sizeof bytes);
}

std::string NewOtp() {
  char digits[8];
  // randombytes_uniform avoids the bias a plain remainder would bring, and the padding keeps
  // leading zeros: 42 becomes "000042".
  std::snprintf(digits, sizeof digits, "%06u", static_cast<unsigned>(randombytes_uniform(1000000)));
  return digits;
}

std::string HashSecret(std::string_view secret) {
  unsigned char out[32];
  crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nullptr, 0);
  return Hex(out, sizeof out);
}

std::string KeyedHash(std::string_view key, std::string_view text) {
  unsigned char out[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  crypto_auth_hmacsha256_final(&state, out);
  return Hex(out, sizeof out);
}

std::string LoadOrCreateServerKey(const std::string& path) {
  constexpr std::size_t kKeyBytes = 32;
  std::string key(kKeyBytes, '\0');
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  // Every failure to open leads on to creation, not just a missing file; O_EXCL below then stops
  // an existing file from being overwritten.
  if (fd >= 0) {
    ::fchmod(fd, 0600);  // also when it was made wider by hand
    const ssize_t n = ::read(fd, key.data(), key.size());
    ::close(fd);
    // A short key file is refused, not replaced: under a new key the stored one-time password
    // hashes would no longer match.
    if (n != static_cast<ssize_t>(kKeyBytes)) throw std::runtime_error("the server key " + path + " is not 32 bytes");
    return key;
  }
  randombytes_buf(key.data(), key.size());
  // If another process creates the file first, this open fails and the function throws, so two
  // processes cannot go on with different keys.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  const bool written =
      fd >= 0 && ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!written) throw std::runtime_error("cannot create the server key " + path);
  return key;
}

bool SecretsEqual(std::string_view a, std::string_view b) {
  // Lengths are compared first because sodium_memcmp reads the same number of bytes from both
  // texts.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace ludo::server::ludo_ext
