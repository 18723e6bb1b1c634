// ludo-server --demo seeds its members once however often it starts; the HTTP listener answers GET /health.
#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::EventKind;

TEST(DemoDataTest, SeedingTwiceKeepsOneSetOfDemoMembersOnTheLeaderBoard) {
  char tmpl[] = "/tmp/ludo-demo-test-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array.
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string db_path = std::string(tmpl) + "/ludo.db";
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    // Lives for one pass of the loop, so the first server is gone before the second opens the same
    // database.
    ServerProcess server({"--demo", "--db", db_path});
    ASSERT_NE(server.port(), 0);
    {
      DatabaseFile db(db_path);
      // Still 6 on the second start, where seeding again would give more rows or a second set of
      // ledger entries.
      EXPECT_EQ(db.Number("SELECT count(*) FROM members WHERE username LIKE 'demo.%' AND otp_verified = 1"), 6);
      EXPECT_EQ(db.Number("SELECT count(*) FROM ledger WHERE reason = 'demo_seed'"), 6);
      EXPECT_EQ(db.Number("SELECT sum(amount) FROM members"), db.Number("SELECT sum(delta) FROM ledger"));
      // Demo members have no usable password: only Argon2id hashes of random ones are kept.
      EXPECT_EQ(db.Number("SELECT count(*) FROM members WHERE password_hash NOT LIKE '$argon2id$%'"), 0);
    }
    TestClient member;
    ASSERT_TRUE(member.Connect(server.port()));
    ASSERT_EQ(member.Login("", "").kind, EventKind::kLogin);
    // The name changes with each start because player1 is still in the database on the second.
    SignUpAndVerify(member, server, "player" + std::to_string(start), "secret-pass");
    auto board = member.Call("LeaderBoard");
    ASSERT_TRUE(board);
    const auto& rows = board->params.GetUtfStringArray("user");
    // 7 rows on the first start and 8 on the second.
    ASSERT_EQ(rows.size(), 6u + static_cast<std::size_t>(start));  // the demo members and the players so far
    const auto top = nlohmann::json::parse(rows.front());
    EXPECT_EQ(top["name"], "Asha");
    EXPECT_EQ(top["amount"], 12500);
    EXPECT_GT(top["totalGames"].get<int>(), top["gameWon"].get<int>());
  }
  std::filesystem::remove_all(tmpl);
}

TEST(HttpListenerTest, HealthAnswers200OnLoopbackAndUnknownPaths404) {
  // Port 0 lets the system pick a free port, so parallel runs don't collide; HttpPort() tells
  // which one it was.
  ServerProcess server({"--http-port", "0"});
  ASSERT_NE(server.port(), 0);
  const int port = server.HttpPort();
  ASSERT_GT(port, 0) << server.ReadLog();
  EXPECT_EQ(server.ReadLog().find("WARNING"), std::string::npos);  // loopback needs no warning
  httplib::Client http("127.0.0.1", port);
  http.set_connection_timeout(10);
  auto health = http.Get("/health");
  // The result is empty when no response came at all, so it is tested before status and body are
  // read.
  ASSERT_TRUE(health) << httplib::to_string(health.error());
  EXPECT_EQ(health->status, 200);
  EXPECT_EQ(health->body, "ok");
  auto unknown = http.Get("/members");
  // A 404 is still a response: this checks that one arrived, the next line what it said.
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);
}

}  // namespace
}  // namespace ludo::testing
