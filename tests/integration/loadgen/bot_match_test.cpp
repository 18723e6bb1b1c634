// ludo-bot against the real ludo-server: bots play whole money matches to "winner" through the match protocol,
// as bench accounts and as real accounts that sign up with the outbox's one-time password (in a sponsor's team
// when asked); the money adds up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "server/store/ledger_check.h"
#include "tests/integration/loadgen/loadgen_run.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

// Every bot plays one match flat out; the server's message limit would drop some of their words.
LoadGenRun PlayOneMatch(const ServerProcess& server, int bots, const std::string& flags) {
  return RunProgram("ludo-bot", "--port " + std::to_string(server.port()) + " --bots " + std::to_string(bots) +
                                    " --players " + std::to_string(bots) + " --pace flat --matches 1 " + flags);
}

// After the matches: one winner a match, every fee accounted for, the house's commission taken.
void ExpectMoneyAddsUp(const ServerProcess& server, std::int64_t credited) {
  const auto check = server::store::CheckLedger(server.dir() + "/ludo.db");
  EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front());
  EXPECT_EQ(check.figures.open_escrow, 0);
  EXPECT_GT(check.figures.commission, 0);
  EXPECT_EQ(check.figures.balances + check.figures.commission, credited);
}

class BenchBotMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(BenchBotMatchTest, BotsPlayTheirMatchToTheWinner) {
  const int bots = GetParam();
  ServerProcess server({"--max-messages-per-second", "0"});
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = PlayOneMatch(server, bots, "--bench-amount 5000");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.Count("won its match"), 1) << run.output;
  EXPECT_EQ(run.Count("lost its match"), bots - 1) << run.output;
  EXPECT_TRUE(run.Says(std::to_string(bots) + " matches played")) << run.output;
  ExpectMoneyAddsUp(server, 5000LL * bots);
}

INSTANTIATE_TEST_SUITE_P(Tables, BenchBotMatchTest, ::testing::Values(2, 4),
                         [](const auto& test) { return std::to_string(test.param) + "Players"; });

TEST(AccountBotMatchTest, NewAccountsConfirmFromTheOutboxCollectTheRewardAndPlay) {
  ServerProcess server({"--max-messages-per-second", "0", "--daily-reward", "500"});
  ASSERT_NE(server.port(), 0);
  const std::string accounts = server.dir() + "/bots.txt";
  const LoadGenRun run =
      PlayOneMatch(server, 2, "--fee 500 --accounts " + accounts + " --outbox " + server.outbox_path());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.Count("won its match"), 1) << run.output;
  struct stat st {};
  ASSERT_EQ(::stat(accounts.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the passwords are the owner's alone";
  ExpectMoneyAddsUp(server, 2 * 500);
}

TEST(AccountBotMatchTest, ABotThatCannotPayTheFeeStopsTheOthersAndSaysWhy) {
  ServerProcess server({"--max-messages-per-second", "0", "--daily-reward", "100"});
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run =
      PlayOneMatch(server, 2, "--fee 500 --accounts " + server.dir() + "/bots.txt --outbox " + server.outbox_path());
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_TRUE(run.Says("less than the fee of 500")) << run.output;
}

TEST(AccountBotMatchTest, NewAccountsSignUpInTheSponsorsTeamWhichEarnsTheirLevelIncome) {
  ServerProcess server(
      {"--max-messages-per-second", "0", "--daily-reward", "500", "--demo", "--level-income-percents", "5,3,2"});
  ASSERT_NE(server.port(), 0);
  const LoadGenRun run = PlayOneMatch(
      server, 2,
      "--fee 500 --sponsor demo.ravi --accounts " + server.dir() + "/bots.txt" + " --outbox " + server.outbox_path());
  ASSERT_EQ(run.status, 0) << run.output;
  DatabaseFile db(server.dir() + "/ludo.db");
  EXPECT_EQ(db.Number("SELECT count(*) FROM members m JOIN members s ON s.id = m.sponsor_id "
                      "WHERE m.username LIKE 'bot.%' AND s.username = 'demo.ravi'"),
            2);
  // Each fee of 500 pays demo.ravi 5 percent and demo.asha, who sponsors demo.ravi, 3.
  EXPECT_EQ(db.Number("SELECT sum(i.amount) FROM level_income i JOIN members m ON m.id = i.earner_id "
                      "WHERE m.username = 'demo.ravi'"),
            2 * 25);
  EXPECT_EQ(db.Number("SELECT sum(i.amount) FROM level_income i JOIN members m ON m.id = i.earner_id "
                      "WHERE m.username = 'demo.asha'"),
            2 * 15);
  const auto check = server::store::CheckLedger(server.dir() + "/ludo.db");
  EXPECT_TRUE(check.ok()) << (check.problems.empty() ? "" : check.problems.front());
}

}  // namespace
}  // namespace ludo::testing
