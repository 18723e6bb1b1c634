// A real ludo-server killed with an escrow open refunds it at its next start, once, and check-ledger agrees.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/store/sqlite_store.h"
#include "tests/integration/server/database_file.h"
#include "tests/integration/server/server_command.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

// Kills a real server process while an escrow is open and follows the money through its restarts.
// The test opens the escrow through a store of its own on the server's database, then reads the
// file directly, runs the check-ledger command and counts lines in the server log. The log keeps
// growing over the restarts, so the counts cover every start so far. A second test pins down the
// exit codes of the command.
int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  // The search resumes one character after each hit, so overlapping hits count too: "aa" occurs
  // twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(CrashRefundTest, AnEscrowLeftOpenByAKilledServerIsRefundedOnceAtTheNextStart) {
  ServerProcess server;
  ASSERT_TRUE(server.Running());
  const std::string db = server.dir() + "/ludo.db";
  std::int64_t escrow = 0;
  {
    // Beside the running server, as its referee would when a table fills: two members pay 500 each.
    server::store::SqliteStore store(db);
    for (const char* name : {"ann", "bob"}) {
      server::store::SeededMember seeded;
      // Each member starts with 800, so 1600 in all; after two fees of 500 the balances hold 600
      // and the escrow 1000.
      seeded.member = {name, name, std::string(name) + "@example.org", "hash", "Desktop", "", 800};
      ASSERT_TRUE(store.CreateSeededMember(seeded, "2026-03-10 12:00:00", 20260310, "test_seed"));
    }
    const auto ann = store.FindMember("ann")->id, bob = store.FindMember("bob")->id;
    escrow = store.OpenEscrow("table-1", {{ann, 500}, {bob, 500}}, "2026-03-10 12:01:00").escrow_id.value();
  }
  server.Kill();  // mid-match: the escrow stays open in the file
  {
    DatabaseFile file(db);
    EXPECT_EQ(file.Text("SELECT state FROM escrows WHERE id = " + std::to_string(escrow)), "open");
    EXPECT_EQ(file.Number("SELECT sum(amount) FROM members"), 600);
  }
  // An open escrow is no error to the check, which counts its 1000 beside the 600 in balances and
  // exits with 0.
  const CommandResult killed = RunServerCommand("check-ledger --db " + db);
  EXPECT_EQ(killed.status, 0) << killed.output;
  EXPECT_NE(killed.output.find("open escrow 1000"), std::string::npos) << killed.output;

  ASSERT_TRUE(server.Restart()) << server.ReadLog();
  EXPECT_EQ(Occurrences(server.ReadLog(), "refunded 1 open escrow of matches left unfinished"), 1) << server.ReadLog();
  const CommandResult running = RunServerCommand("check-ledger --db " + db);  // the restarted server holds the file
  EXPECT_EQ(running.status, 0) << running.output;
  EXPECT_NE(running.output.find("balances 1600 + open escrow 0 + house commission 0 + reserved 0 + paid out 0 = 1600"), std::string::npos)
      << running.output;

  // The second kill comes with nothing open, so the next start must find no work; another refund
  // would show in the log, the ledger rows and the sum.
  server.Kill();
  ASSERT_TRUE(server.Restart()) << server.ReadLog();
  const std::string log = server.ReadLog();
  EXPECT_EQ(Occurrences(log, "refunded 1 open escrow"), 1) << log;
  EXPECT_EQ(Occurrences(log, "refunded 0 open escrows"), 2) << log;  // the first start and the last
  DatabaseFile file(db);
  // One refund of the escrow writes one row per seat, hence two; a repeated refund would make
  // four.
  EXPECT_EQ(file.Number("SELECT count(*) FROM ledger WHERE reason = 'escrow_refund' AND delta = 500"), 2);
  EXPECT_EQ(file.Text("SELECT state FROM escrows WHERE id = " + std::to_string(escrow)), "refunded");
  EXPECT_EQ(file.Number("SELECT sum(amount) FROM members"), 1600);
  server.Stop();
  EXPECT_EQ(RunServerCommand("check-ledger --db " + db).status, 0) << "on the file of a stopped server";
}

TEST(CrashRefundTest, TheCheckCommandExitsTwoOnABadCommandLine) {
  const CommandResult bare = RunServerCommand("check-ledger");
  EXPECT_EQ(bare.status, 2) << bare.output;
  EXPECT_NE(bare.output.find("--db FILE is required"), std::string::npos) << bare.output;
  // A well-formed command on a file that cannot be checked exits with 1, which keeps it apart from
  // the 2 of a bad command line.
  EXPECT_EQ(RunServerCommand("check-ledger --db /nonexistent/ludo.db").status, 1);
  EXPECT_NE(RunServerCommand("--help").output.find("check-ledger --db FILE"), std::string::npos);
}

}  // namespace
}  // namespace ludo::testing
