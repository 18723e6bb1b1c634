// Device facts, the stable identifier, and starting the browser without a shell.
#include "client/platform/device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <random>

#include "client/platform/log.h"
#include "client/platform/prefs.h"

#ifndef LUDO_APP_VERSION
// Provides the app version, a persistent device identifier and the launch of an opener program for
// an address. OpenURL checks the address first, then hands it to the launcher, by default
// SpawnDetached, which forks twice and learns through a pipe whether exec worked. The identifier
// is read from the preferences and made anew only when the stored one is absent or malformed. A
// launcher reports failure as text, so an empty string means success.
#define LUDO_APP_VERSION "1.0.0"
#endif

namespace ludo {
namespace {

constexpr size_t kMaxAddressLength = 8192;
constexpr std::array<std::string_view, 4> kOpenableSchemes = {"http", "https", "market", "mailto"};

std::unique_ptr<Device> g_default;

std::string MakeIdentifier() {
  std::array<unsigned char, 16> bytes{};
  if (getrandom(bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
    std::random_device fallback;
    for (auto& b : bytes) b = static_cast<unsigned char>(fallback());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (unsigned char b : bytes) {
    // High half first: 0xAF becomes "af", so 16 bytes give the 32 digits IsIdentifier expects.
    id += kHex[b >> 4];
    id += kHex[b & 15];
  }
  return id;
}

bool IsIdentifier(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

// Why the browser must not be given `address`; empty when it may.
std::string RefusalReason(std::string_view address) {
  if (address.size() > kMaxAddressLength) return "address longer than 8192 bytes";
  if (std::any_of(address.begin(), address.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
    return "address holds control characters";
  size_t colon = address.find(':');
  // Without a colon the scheme is empty and refused below, so later code can rely on `colon`.
  std::string scheme(address.substr(0, colon == std::string_view::npos ? 0 : colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (std::find(kOpenableSchemes.begin(), kOpenableSchemes.end(), scheme) == kOpenableSchemes.end())
    return "scheme \"" + scheme + "\" is not one of http, https, market, mailto";
  // Only http and https can match here, as the list check has passed; "mailto:" needs no slashes.
  if (scheme.starts_with("http") && address.substr(colon).substr(0, 3) != "://") return "web address without \"://\"";
  return {};
}

void ReportExecFailure(int pipe_fd) {
  int error = errno;
  [[maybe_unused]] ssize_t n = ::write(pipe_fd, &error, sizeof error);
}

}  // namespace

std::string SpawnDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return "no program given";
  // Everything the children need is prepared here: after fork only
  // async-signal-safe calls are made.
  std::vector<char*> args;
  // The pointers borrow from `argv`, which outlives the forks; exec needs the closing null.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int report[2];  // carries errno from a failed exec; closes by itself on success
  if (::pipe2(report, O_CLOEXEC) != 0) return std::strerror(errno);

  pid_t middle = ::fork();
  if (middle < 0) {
    // Saved first, since close may overwrite errno.
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return std::strerror(error);
  }
  if (middle == 0) {
    pid_t program = ::fork();
    if (program == 0) {
      ::setsid();
      // A signal mask survives exec, so the program would otherwise start with ours.
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);  // no descriptor of ours leaks to it
      ::execvp(args[0], args.data());
      // Reached only if exec failed. The pipe is still open, because close_range here only marks
      // descriptors to close on exec.
      ReportExecFailure(report[1]);
      ::_exit(127);
    }
    if (program < 0) ReportExecFailure(report[1]);
    ::_exit(0);
  }
  ::close(report[1]);
  // The middle process exits right after its fork, so this wait is short and leaves no zombie.
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  int exec_error = 0;
  ssize_t n;
  // Blocks until an errno arrives or the last write end closes. That is why the parent closed its
  // own copy above: otherwise a successful start would never reach end of file.
  do {
    n = ::read(report[0], &exec_error, sizeof exec_error);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  // End of file gives n = 0, which means that exec succeeded.
  if (n == static_cast<ssize_t>(sizeof exec_error))
    return "could not start " + argv[0] + ": " + std::strerror(exec_error);
  return {};
}

Device::Device(PreferenceStore* prefs) : prefs_(prefs), launcher_(SpawnDetached) {}

Device& Device::Default() {
  if (!g_default) g_default = std::make_unique<Device>();
  return *g_default;
}

void Device::ResetDefault() { g_default.reset(); }

PreferenceStore& Device::prefs() const { return prefs_ != nullptr ? *prefs_ : PreferenceStore::Default(); }

std::string_view Device::appVersion() const { return LUDO_APP_VERSION; }

std::string Device::deviceIdentifier() {
  std::string id = prefs().GetString(kIdentifierKey);
  if (IsIdentifier(id)) return id;
  if (!id.empty()) Log("device: stored device identifier is malformed; making a new one");
  id = MakeIdentifier();
  // Stored at once, so the next call finds it and returns the same value.
  prefs().SetString(kIdentifierKey, id);
  return id;
}

bool Device::OpenURL(std::string_view address) {
  if (std::string reason = RefusalReason(address); !reason.empty()) {
    Log("device: refused to open an address: " + reason);
    return false;
  }
  std::string failure = launcher_({opener_, std::string(address)});
  if (!failure.empty()) {
    Log("device: cannot open the address: " + failure);
    return false;
  }
  return true;
}

bool Device::Share(std::string_view, std::string_view, std::string& reason) {
  reason = "not a phone";
  Log("device: share sheet unavailable: not a phone");
  return false;
}

// An empty launcher restores the default, so OpenURL has something to call.
void Device::SetLauncher(Launcher launcher) { launcher_ = launcher ? std::move(launcher) : Launcher(SpawnDetached); }

}  // namespace ludo
