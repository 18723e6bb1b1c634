// ludo-loadgen --mode match against the real server: tables of four bots play matches through the referee, every
// roll of the window answered, no refusal, loss or disagreement between a bot's board and the server's, and the
// money of the matches it ended adds up.
#include <gtest/gtest.h>

#include "server/store/ledger_check.h"
#include "tests/integration/loadgen/loadgen_run.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

TEST(LoadGenMatchTest, TablesOfBotsPlayCleanly) {
  ServerProcess server({"--max-messages-per-second", "0", "--max-connections-per-address", "0"});
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = RunLoadGen(server.port(), server.pid(), 8, "--mode match --matches 2 --pace flat --seconds 2");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.Figure("connections_ready"), 8);
  EXPECT_GT(run.Figure("rolls_in_window"), 0) << run.output;
  EXPECT_EQ(run.Figure("rolls_answered"), run.Figure("rolls_in_window"));
  EXPECT_EQ(run.Figure("resyncs"), 0) << run.output;
  EXPECT_GT(run.Figure("messages_per_roll"), 4) << "a roll is at least its answer to each of the four";
  const auto check = server::store::CheckLedger(server.dir() + "/ludo.db");
  EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front());
  EXPECT_GT(check.figures.commission, 0) << "matches were settled";
}

// A server that refuses the bots' tables (an entry fee it does not offer) makes the run invalid.
TEST(LoadGenMatchTest, RefusedTablesMakeTheRunInvalid) {
  ServerProcess server({"--max-messages-per-second", "0", "--max-connections-per-address", "0"});
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = RunLoadGen(server.port(), server.pid(), 4, "--mode match --matches 1 --fee 501");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(run.Says("invalid run")) << run.output;
  EXPECT_TRUE(run.Says("JoinTable")) << run.output;
}

}  // namespace
}  // namespace ludo::testing
