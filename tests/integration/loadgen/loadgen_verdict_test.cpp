// ludo-loadgen against the real server: a run the server rate-limits or refuses ends with one "invalid run"
// line and status 1, with its counts printed; a run the server serves in full gives its figures and 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/loadgen/loadgen_run.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

const std::vector<std::string> kUnlimited = {"--max-messages-per-second", "0", "--max-connections-per-address", "0"};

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
  const LoadGenRun run = RunLoadGen(server.port(), server.pid(), c.connections);
  EXPECT_EQ(run.status, c.valid ? 0 : 1) << run.output;
  EXPECT_EQ(run.Says("invalid run"), !c.valid) << run.output;
  EXPECT_TRUE(run.Says(c.says)) << run.output;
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
        Case{"ServedInFull", kUnlimited, 8, true, "connections_closed_by_server: 0"}),
    [](const auto& test) { return std::string(test.param.name); });

// Served in full, closed and open loop: every request of the window answered and checked, none late or lost,
// and the room's public messages arrive, three for every tenth request.
class LoadGenCleanRunTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LoadGenCleanRunTest, EveryRequestOfTheWindowIsAnsweredRightly) {
  ServerProcess server(kUnlimited);
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = RunLoadGen(server.port(), server.pid(), 8, GetParam());
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char* zero : {"late", "lost", "bad_replies", "refusals"}) EXPECT_EQ(run.Figure(zero), 0) << zero;
  EXPECT_GT(run.Figure("requests_in_window"), 0);
  EXPECT_EQ(run.Figure("requests_answered"), run.Figure("requests_in_window"));
  EXPECT_NEAR(run.Figure("public_messages_per_round_trip"), 0.3, 0.05) << run.output;
  EXPECT_GE(run.Figure("server_threads"), 1);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoadGenCleanRunTest, ::testing::Values("", "--rate 50"),
                         [](const auto& test) { return std::string(*test.param ? "Open" : "Closed"); });

// Idle connections are seated in rooms and keep alive as the game client does, often enough for a server
// that closes connections silent for 3 s, through a hold longer than that.
TEST(LoadGenIdleTest, SeatedConnectionsOutliveTheServersIdleTimeout) {
  std::vector<std::string> flags = kUnlimited;
  flags.insert(flags.end(), {"--idle-timeout-seconds", "3"});
  ServerProcess server(flags);
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = RunLoadGen(server.port(), server.pid(), 8, "--mode idle --idle-hold 4");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.Figure("connections_ready"), 8);
  EXPECT_EQ(run.Figure("connections_closed_by_server"), 0);
  EXPECT_GE(run.Figure("idle_cpu_percent"), 0) << run.output;
  EXPECT_GT(run.Figure("server_rss_total_per_connection_kb"), 0);
}

}  // namespace
}  // namespace ludo::testing
