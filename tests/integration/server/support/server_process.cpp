// fork/exec of ludo-server with its standard output read until the "listening on" line.
#include "tests/integration/server/support/server_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <thread>

namespace ludo::testing {

// Runs a server as a child process and learns its port from the line it prints on standard output.
// Launch does the fork and the reading; the constructor calls it with port 0, Restart with the
// port found before. pid_ is the shared state: above zero means a child not yet reaped, and only
// WaitExit sets it back to -1, so Restart works only after Stop, Kill or a failed fork. Log,
// database and outbox share one temporary directory, which lasts until the destructor.
ServerProcess::ServerProcess(std::vector<std::string> extra_flags) : extra_flags_(std::move(extra_flags)) {
  char tmpl[] = "/tmp/ludo-server-test-XXXXXX";
  dir_ = mkdtemp(tmpl);
  if (!Launch("0")) ADD_FAILURE() << "ludo-server did not start:\n" << ReadLog();
}

bool ServerProcess::Restart() {
  if (pid_ > 0) return false;
  return Launch(std::to_string(port_));
}

bool ServerProcess::Launch(const std::string& port) {
  std::vector<std::string> args = {std::string(LUDO_BIN_DIR) + "/ludo-server",
                                   "--port",
                                   port,
                                   "--db",
                                   dir_ + "/ludo.db",
                                   "--otp-outbox",
                                   outbox_path(),
                                   "--parent-watchdog",
                                   "--bench-commands"};
  args.insert(args.end(), extra_flags_.begin(), extra_flags_.end());
  int out[2];
  // Both ends close on exec, so the server keeps only the copy that dup2 puts on its standard
  // output.
  if (pipe2(out, O_CLOEXEC) != 0) return false;
  const std::string log = log_path();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the test
    dup2(out[1], STDOUT_FILENO);
    // Appending keeps the log of the run before a Restart, so ReadLog returns the text of all
    // runs.
    const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    dup2(err, STDERR_FILENO);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and stream buffers copied from the test process.
    _exit(127);
  }
  // With the parent's write end closed, a child that dies early gives end of file below instead of
  // a wait for the full 20 seconds.
  close(out[1]);
  port_ = 0;
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[256];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<std::size_t>(n));
    // A read may end in the middle of the line, so the port is parsed only once the newline is
    // there.
    if (const auto at = text.find("listening on ");
        at != std::string::npos && text.find('\n', at) != std::string::npos) {
      const auto line = text.substr(at, text.find('\n', at) - at);
      port_ = static_cast<std::uint16_t>(std::stoi(line.substr(line.rfind(':') + 1)));
      break;
    }
  }
  close(out[0]);
  return port_ != 0;
}

ServerProcess::~ServerProcess() {
  // The server has to be gone before its directory is removed.
  if (pid_ > 0) Stop();
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

int ServerProcess::WaitExit(int timeout_ms) {
  for (int waited = 0; waited <= timeout_ms; waited += 10) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A reaped pid can be given to another process, so it must not be signalled again.
      pid_ = -1;
      // Death by a signal is reported as 128 plus its number, so SIGKILL (9) gives 137; -2 is kept
      // for the time-out.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -2;
}

int ServerProcess::Stop() {
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  const int status = WaitExit(15000);
  if (status != -2) return status;
  Kill();
  return -1;
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  WaitExit(15000);
}

int ServerProcess::HttpPort() const {
  for (int attempt = 0; attempt < 500; ++attempt) {
    std::smatch m;
    const std::string log = ReadLog();
    if (std::regex_search(log, m, std::regex("HTTP listener on 127\\.0\\.0\\.1:(\\d+)"))) return std::stoi(m[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}

std::string ServerProcess::ReadLog() const {
  std::ifstream in(log_path());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads to the end so that a later line for the same user replaces an earlier one. A line that is
// not valid JSON parses to a discarded value and is skipped.
std::optional<std::string> ServerProcess::LatestOtp(const std::string& username) const {
  std::ifstream in(outbox_path());
  std::optional<std::string> code;
  std::string line;
  while (std::getline(in, line)) {
    const auto entry = nlohmann::json::parse(line, nullptr, false);
    if (entry.is_object() && entry.value("username", "") == username) code = entry.value("otp", "");
  }
  return code;
}

}  // namespace ludo::testing
