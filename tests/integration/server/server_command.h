// Runs the ludo-server program with a command line (check-ledger, admin ...) and collects what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace ludo::testing {

struct CommandResult {
  int status = -1;
  std::string output;
};

// Runs ludo-server with the arguments (plain words: no quoting needed); the output has both streams.
inline CommandResult RunServerCommand(const std::string& args) {
  CommandResult result;
  FILE* pipe = ::popen((std::string(LUDO_BIN_DIR) + "/ludo-server " + args + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
  const int status = ::pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace ludo::testing
