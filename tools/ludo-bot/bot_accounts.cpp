// The bots' accounts file: one "name password" line per account.
#include "tools/ludo-bot/bot_accounts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace ludo::bot {

namespace {
// Keeps the bots' names and passwords between runs. LoadAccounts matches the wanted names against
// the file and makes up a password for each name it does not find; SaveAccounts then replaces the
// file's content with the list it is given.
std::string RandomPassword() {
  static constexpr char kAlphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::random_device device;  // the kernel's random source
  // The bounds are inclusive and sizeof counts the closing zero byte: 56 characters give a size of
  // 57 and a last index of 55.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
  std::string password;
  for (int i = 0; i < 24; ++i) password += kAlphabet[pick(device)];
  return password;
}
}  // namespace

std::optional<std::vector<Account>> LoadAccounts(const std::string& path, const std::string& prefix, int count) {
  std::map<std::string, std::string> known;
  // A missing file is a normal first run; an unreadable one must stop the caller before it
  // overwrites the passwords.
  if (::access(path.c_str(), F_OK) == 0) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::string name, password;
    while (in >> name >> password) known[name] = password;
  }
  std::vector<Account> accounts;
  for (int i = 1; i <= count; ++i) {
    const std::string name = prefix + std::to_string(i);
    const auto it = known.find(name);
    accounts.push_back(it != known.end() ? Account{name, it->second, true} : Account{name, RandomPassword(), false});
  }
  return accounts;
}

bool SaveAccounts(const std::string& path, const std::vector<Account>& accounts) {
  std::ostringstream text;
  for (const auto& a : accounts) text << a.username << ' ' << a.password << '\n';
  const std::string body = text.str();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);  // also when the file existed with wider rights
  const bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size());
  // Closes first, so the descriptor is released even after a failed or short write.
  return ::close(fd) == 0 && ok;
}

}  // namespace ludo::bot
