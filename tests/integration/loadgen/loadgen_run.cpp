// popen of a program from the build's bin folder.
#include "tests/integration/loadgen/loadgen_run.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ludo::testing {

// Runs a built program through the shell, gathers everything it prints and lets tests query that
// text. RunLoadGen puts its defaults in front of the caller's flags and hands over to RunProgram,
// which fills the output and status that Figure and Count later search.
double LoadGenRun::Figure(const std::string& key) const {
  const std::string prefix = key + ": ";
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find('\n', at);
    const std::string line = output.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // The key must open the line and be followed by a colon and space, so "late" reads "late: 1"
    // as 1 but skips "1 late requests".
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  // NaN equals nothing, so a missing line also fails a check for 0.
  return NAN;
}

int LoadGenRun::Count(const std::string& text) const {
  int n = 0;
  for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size())) ++n;
  return n;
}

LoadGenRun RunProgram(const std::string& program, const std::string& arguments) {
  const std::string command = std::string(LUDO_BIN_DIR) + "/" + program + " " + arguments + " 2>&1";
  LoadGenRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  // A child ended by a signal gives -1, as does a failed popen, so neither passes for an exit
  // status of 0 or 1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

LoadGenRun RunLoadGen(std::uint16_t port, pid_t server_pid, int connections, const std::string& flags) {
  return RunProgram("ludo-loadgen", "--port " + std::to_string(port) + " --server-pid " + std::to_string(server_pid) +
                                        " --connections " + std::to_string(connections) +
                                        " --seconds 1 --warmup 0.5 --grace 0.5 --threads 1 " + flags);
}

}  // namespace ludo::testing
