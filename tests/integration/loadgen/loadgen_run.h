// Runs ludo-loadgen (or another program of the build) as a child process and reads the "name: value" lines it prints.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace ludo::testing {

struct LoadGenRun {
  std::string output;  // standard output and standard error
  int status = -1;
  // The value printed as "key: value", or NaN when there is no such line.
  double Figure(const std::string& key) const;
  bool Says(const std::string& text) const { return output.find(text) != std::string::npos; }
  // How often the text occurs in the output.
  int Count(const std::string& text) const;
};

// Runs a program of the build's bin folder with the arguments (standard error joined to the output).
LoadGenRun RunProgram(const std::string& program, const std::string& arguments);

// One load thread, 0.5 s of warm-up, a 1 s window and a 0.5 s grace, then `flags` (which may override them).
LoadGenRun RunLoadGen(std::uint16_t port, pid_t server_pid, int connections, const std::string& flags = "");

}  // namespace ludo::testing
