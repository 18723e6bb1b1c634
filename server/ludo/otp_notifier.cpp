// The outbox file and terminal notifiers.
#include "server/ludo/otp_notifier.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "server/ludo/json_text.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::ludo_ext {

// Hands a one-time password over, either as a JSON line appended to the outbox file or as text on
// standard output. MakeOtpNotifier picks the kind by name, and callers then work through the
// OtpNotifier interface alone.
bool OutboxNotifier::Deliver(const std::string& username, const std::string& email, const std::string& code) {
  // Opened anew for each code, so an outbox moved away or deleted in between is created again by
  // the next delivery.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);  // also when the file existed with wider rights
  const std::string line = JsonText({{"time", static_cast<long long>(WallClockNow())},
                                     {"username", username},
                                     {"email", email},
                                     {"otp", code}}) +
                           "\n";
  // A partial write counts as a failed delivery as well.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return ok;
}

bool TerminalNotifier::Deliver(const std::string& username, const std::string&, const std::string& code) {
  std::printf("one-time password for %s: %s\n", username.c_str(), code.c_str());
  // Standard output sent to a pipe or file is buffered, and the code would otherwise appear late.
  std::fflush(stdout);
  return true;
}

std::unique_ptr<OtpNotifier> MakeOtpNotifier(const std::string& kind, const std::string& outbox_path) {
  if (kind == "outbox") return std::make_unique<OutboxNotifier>(outbox_path);
  if (kind == "terminal") return std::make_unique<TerminalNotifier>();
  return nullptr;
}

}  // namespace ludo::server::ludo_ext
