// ludo-loadgen against the real server: a run the server rate-limits or refuses ends with one "invalid run"
// line and status 1, with its counts printed; a run the server serves in full gives its figures and 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

struct LoadGenRun {
  std::string output;  // standard output and standard error
  int status = -1;
};

LoadGenRun LoadGen(const ServerProcess& server, int connections) {
  const std::string command = std::string(LUDO_BIN_DIR) + "/ludo-loadgen --port " + std::to_string(server.port()) +
                              " --server-pid " + std::to_string(server.pid()) + " --connections " +
                              std::to_string(connections) + " --seconds 1 --warmup 0.5 --threads 1 2>&1";
  LoadGenRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

struct Case {
  const char* name;
  std::vector<std::string> server_flags;
  int connections;
  bool valid;
  const char* says;  // a line the output must hold
};

class LoadGenVerdictTest : public ::testing::TestWithParam<Case> {};

TEST_P(LoadGenVerdictTest, TheExitStatusAndTheLastLineSayWhetherTheFiguresStand) {
  const Case& c = GetParam();
  ServerProcess server(c.server_flags);
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = LoadGen(server, c.connections);
  EXPECT_EQ(run.status, c.valid ? 0 : 1) << run.output;
  EXPECT_EQ(run.output.find("invalid run") == std::string::npos, c.valid) << run.output;
  EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LoadGenVerdictTest,
    ::testing::Values(
        // The server's default of 100 frames a second answers the closed loop with Error frames.
        Case{"RateLimited", {"--max-connections-per-address", "0"}, 8, false, "error frames"},
        Case{"ConnectionsRefused",
             {"--max-messages-per-second", "0", "--max-connections-per-address", "4"},
             8,
             false,
             "4 of 8 connections lost, 4 closed by the server (\"too many connections from your address"},
        Case{"ServedInFull",
             {"--max-messages-per-second", "0", "--max-connections-per-address", "0"},
             8,
             true,
             "connections_closed_by_server: 0"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace ludo::testing
