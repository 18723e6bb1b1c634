// Many members served at once: sign-ups, rewards and support queries sent together from many connections
// (the server spreads them over its io threads), checked against the database: one account per name, one
// credit per member and day, the support limit exact.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "support/run_together.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::EventKind;

constexpr int kConnections = 8;  // sign-ups from one address at once: at most its share of the hashing
constexpr int kReward = 250;
// Each member sends this many queries on each of two connections, 6 in all, so half of them must
// be refused.
constexpr int kQueriesPerDay = 3;

// The tests count whole tables, so they need a database that no other test has filled; gtest
// builds a new fixture, and with it a new server_, for each test.
class ConcurrentMembersTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.port(), 0); }

  // Must stay declared before db_: members are initialised in this order, and db_ takes its path
  // from server_ and opens the file without creating it. Destruction runs the other way, so db_
  // closes first.
  ServerProcess server_{
      {"--daily-reward", std::to_string(kReward), "--support-queries-per-day", std::to_string(kQueriesPerDay)}};
  DatabaseFile db_{server_.dir() + "/ludo.db"};
};

TEST_F(ConcurrentMembersTest, OneNameSignedUpFromManyConnectionsAtOnceMakesOneAccountAndOneMail) {
  // Atomic because the callbacks below run at the same time and all add to them.
  std::atomic<int> created{0}, refused{0};
  RunTogether(kConnections, [&](int i) {
    auto guest = ConnectedGuest(server_.port());
    auto answer = guest->Call("SignUp", SignUpParams("samename", "password-" + std::to_string(i)));
    // Inside the lambda a failed ASSERT leaves only this callback; the totals checked afterwards
    // then come out short as well.
    ASSERT_TRUE(answer);
    if (answer->params.GetBool("status")) ++created;
    if (answer->params.GetUtfString("message") == "Username already exists") ++refused;
  });
  EXPECT_EQ(created, 1);
  // With 8 connections, 1 is created and 7 refused. A refusal with any other message is counted in
  // neither total and fails here.
  EXPECT_EQ(refused, kConnections - 1);
  EXPECT_EQ(db_.Number("SELECT count(*) FROM members"), 1);
  std::ifstream outbox(server_.outbox_path());
  int mails = 0;
  // Adds 1 for each line holding the name; the quotes keep a longer name from matching.
  for (std::string line; std::getline(outbox, line);) mails += line.find("\"samename\"") != std::string::npos;
  EXPECT_EQ(mails, 1);
}

TEST_F(ConcurrentMembersTest, ManyMembersOnTwoConnectionsEachAreCreditedOnceAndKeepTheirSupportLimit) {
  std::atomic<int> credited{0}, queries_stored{0};
  RunTogether(kConnections, [&](int i) {
    const std::string name = "racer" + std::to_string(i);
    std::string token;
    auto lobby = ConnectedMember(server_, name, "", &token);
    TestClient match;  // the same member in the other zone, as a computer match keeps it
    ASSERT_TRUE(match.Connect(server_.port()));
    ASSERT_EQ(match.Login(name, token, "BasicExamples").kind, EventKind::kLogin);
    protocol::ParamObject query;
    query.PutUtfString("query", "my dice are stuck");
    // Everything is sent on both connections before any answer is read, so the member's own
    // requests compete too.
    for (TestClient* c : {lobby.get(), &match}) {
      (*c)->SendExtensionRequest("GetRewards", {}, protocol::kNoRoom);
      for (int k = 0; k < kQueriesPerDay; ++k) (*c)->SendExtensionRequest("Support", query, protocol::kNoRoom);
    }
    for (TestClient* c : {lobby.get(), &match}) {
      auto reward = c->WaitFor(EventKind::kExtensionResponse, [](const auto& e) { return e.text == "GetRewards"; });
      ASSERT_TRUE(reward);
      credited += reward->params.GetBool("status");
      for (int k = 0; k < kQueriesPerDay; ++k) {
        auto stored = c->WaitFor(EventKind::kExtensionResponse, [](const auto& e) { return e.text == "Support"; });
        ASSERT_TRUE(stored);
        queries_stored += stored->params.GetBool("status");
      }
    }
  });
  EXPECT_EQ(credited, kConnections);
  EXPECT_EQ(queries_stored, kConnections * kQueriesPerDay);
  // A member credited twice would hold 500 and drop out of this count.
  EXPECT_EQ(db_.Number("SELECT count(*) FROM members WHERE amount = " + std::to_string(kReward)), kConnections);
  EXPECT_EQ(db_.Number("SELECT count(*) FROM ledger WHERE reason = 'daily_reward'"), kConnections);
  EXPECT_EQ(db_.Number("SELECT sum(delta) FROM ledger"), db_.Number("SELECT sum(amount) FROM members"));
  EXPECT_EQ(db_.Number("SELECT count(*) FROM support_queries"), kConnections * kQueriesPerDay);
  // The total of 24 alone would also fit one member with 4 and another with 2.
  EXPECT_EQ(db_.Number("SELECT max(n) FROM (SELECT count(*) AS n FROM support_queries GROUP BY member_id)"),
            kQueriesPerDay);
}

}  // namespace
}  // namespace ludo::testing
