// Starts the real ludo-server on a free loopback port with a temporary database and outbox; stops it by pid.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ludo::testing {

class ServerProcess {
 public:
  // Extra flags are added after the test defaults (--port 0, temporary --db and --otp-outbox,
  // --parent-watchdog, --bench-commands). Fails the test when the server does not come up.
  explicit ServerProcess(std::vector<std::string> extra_flags = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  std::uint16_t port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& dir() const { return dir_; }
  std::string outbox_path() const { return dir_ + "/outbox.jsonl"; }
  std::string log_path() const { return dir_ + "/server.log"; }
  std::string ReadLog() const;
  // The HTTP listener's port (with --http-port), from the log line "HTTP listener on HOST:PORT"; 0 when the
  // line does not appear within a few seconds.
  int HttpPort() const;
  // The newest one-time password the outbox holds for the user, if any.
  std::optional<std::string> LatestOtp(const std::string& username) const;
  // SIGTERM and wait; returns the exit status (or -1 when it had to be killed).
  int Stop();
  // SIGKILL and wait.
  void Kill();
  // Starts the stopped server again with the same flags, database and port (as a restarted deployment).
  bool Restart();
  bool Running() const { return pid_ > 0; }

 private:
  int WaitExit(int timeout_ms);
  bool Launch(const std::string& port);
  std::vector<std::string> extra_flags_;
  std::string dir_;
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace ludo::testing
