// The admin command line: pending withdrawals listed, each decided once, pins given, help desk tickets listed and
// each answered once; exit 0 done, 1 refused, 2 bad line.
#include "server/app/admin_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "server/store/help_desk.h"
#include "server/store/ledger_check.h"
#include "server/store/withdrawal_store.h"
#include "tests/server/money/problem_lines.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::app {
namespace {

// Drives the admin command line in-process, through its arguments, output streams and exit status,
// against the temporary database of the base fixture. Helpers put withdrawals and tickets in place
// through the store code, then Run issues a command and the tests read both the printed text and
// the rows left behind. The case tables run in order on one database, so a row may depend on the
// decisions made above it. One test runs the command on a second thread to meet a held write lock.
class AdminCommandTest : public store::TemporaryStoreTest {
 protected:
  int Run(std::vector<std::string> args) {
    // Emptied first, so the checks that follow see the output of this run alone.
    out_.str("");
    err_.str("");
    args.insert(args.begin(), {"--db", path()});
    // An empty environment keeps the settings of the machine running the tests out of the command.
    char* no_environment[] = {nullptr};
    return RunAdmin(args, no_environment, out_, err_);
  }
  // A pending withdrawal of the member, asked through the store as the service does.
  std::int64_t Withdraw(std::int64_t member, std::int32_t amount) {
    // The writer lives for this call and is gone before the command under test runs.
    store::GroupCommitWriter writer(path());
    return store::WithdrawalStore(writer)
        .Request(member, amount, {1, 0}, "2026-03-10 12:00:00", "2026-03-10 00:00:00")
        .id;
  }
  // A ticket the member sent at `when`, stored as the help desk stores it.
  std::string Ticket(std::int64_t member, const std::string& query, const std::string& when) {
    EXPECT_TRUE(store::AddTicket(db_.get(), member, query, "", when, "2000-01-01 00:00:00", 100));
    // The row id is kept per connection, so this must ask db_, the connection that made the
    // insert.
    return std::to_string(sqlite3_last_insert_rowid(db_.get()));
  }
  std::string Reply(const std::string& ticket) {
    // Text and date come back joined by a bar, so one prefix check covers both.
    store::Statement s(db_.get(), "SELECT reply_message || '|' || reply_date FROM support_queries WHERE id = ?1");
    s.Bind(1, static_cast<std::int64_t>(std::stoll(ticket)));
    return s.Step() ? s.Text(0) : "<no ticket>";
  }
  std::ostringstream out_, err_;
};

TEST_F(AdminCommandTest, EachCommandExitsWithItsOutcome) {
  const std::int64_t ann = Seed("ann", 1000);
  const std::int64_t paid = Withdraw(ann, 300), returned = Withdraw(ann, 200);
  const std::string p = std::to_string(paid), r = std::to_string(returned);
  // Order matters: each withdrawal is decided once, and later attempts, the same decision or the
  // opposite one, must exit 1. The second listing shows 0 pending because of the rows above it.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"withdrawals"}, 0, "2 pending withdrawals"},
      {{"approve", p}, 0, "paid out"},
      {{"approve", p}, 1, "already decided"},
      {{"reject", p}, 1, "already decided"},
      {{"reject", r}, 0, "back in the balance"},
      {{"approve", r}, 1, "already decided"},
      {{"approve", "999"}, 1, "no withdrawal 999"},
      {{"withdrawals"}, 0, "0 pending withdrawals"},
      {{"transfer-pins", "ann", "3", "--plan", "2", "--remark", "welcome"}, 0, "3 Silver pins to ann"},
      {{"transfer-pins", "nobody", "3"}, 1, "no member nobody"},
      {{"transfer-pins", "ann", "3", "--plan", "9"}, 1, "no plan 9"},
      {{"activate", "ann", "3"}, 0, "ann activated on Gold"},
      {{"activate", "ann", "9"}, 1, "no plan 9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
    EXPECT_EQ(Run(c.args), c.status) << out_.str() << err_.str();
    // Refusals with exit 1 are also looked for on the normal output.
    EXPECT_NE(out_.str().find(c.says), std::string::npos) << out_.str();
  }
  // 1000 - 300 - 200, and the rejected 200 came back: 700.
  EXPECT_EQ(store_->FindMemberById(ann)->amount, 700);
  const store::LedgerCheck check = store::CheckLedger(path());
  EXPECT_TRUE(check.ok()) << store::ProblemLines(check);
  EXPECT_EQ(check.figures.paid_out, 300);
  // The three pins of the one good transfer; the two refused transfers left none behind.
  EXPECT_EQ(Count("SELECT count(*) FROM epins WHERE transfer_id IS NOT NULL"), 3);
}

TEST_F(AdminCommandTest, OpenTicketsAreListedOldestFirstAndEachIsAnsweredOnceWithAValidText) {
  const std::int64_t ann = Seed("ann", 0), bob = Seed("bob", 0);
  // Stored first although it is the later one, so listing in order of insertion would fail.
  const std::string later = Ticket(ann, "Where is my payout?", "2026-03-10 12:00:00");
  // The first two pieces are 18 + 140 = 158 bytes, so the euro sign fills 159 to 161, and " tail"
  // brings the query to 166.
  const std::string earlier =
      Ticket(bob, "line one\nline two " + std::string(140, 'x') + "\xE2\x82\xAC tail", "2026-03-09 08:00:00");
  ASSERT_EQ(Run({"tickets"}), 0) << err_.str();
  // The query's 160th byte is inside the euro sign: the line ends before it.
  EXPECT_EQ(out_.str(), earlier + "  bob  2026-03-09 08:00:00  line one\\nline two " + std::string(140, 'x') +
                            "...(166 bytes)\n" + later +
                            "  ann  2026-03-10 12:00:00  Where is my payout?\n2 open tickets\n")
      << "oldest first, the line break escaped, the long query cut";

  std::string at_limit;
  for (int i = 0; i < 2000; ++i) at_limit += "\xC3\xA9";  // 2000 characters in 4000 bytes
  // The refused texts all go to the earlier ticket, which must stay open until at_limit answers
  // it. "--" lets a reply begin with a dash. The second blank text holds U+3000 and U+00A0, which
  // count as blank too. C3 alone is a cut-off character, and ED A0 80 encodes a surrogate, which
  // UTF-8 forbids.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string says;
  } cases[] = {
      {{"reply", later, "--", "-- sent today, see your wallet"}, 0, "ticket " + later + " answered"},
      {{"reply", later, "Again"}, 1, "already answered; nothing changed"},
      {{"tickets"}, 0, "1 open ticket\n"},
      {{"reply", "999", "Hello"}, 1, "no ticket 999"},
      {{"reply", earlier, ""}, 2, "the reply is empty"},
      {{"reply", earlier, " \xE3\x80\x80\xC2\xA0 "}, 2, "the reply is empty"},
      {{"reply", earlier, "two\nlines"}, 2, "control character"},
      {{"reply", earlier, "a\ttab"}, 2, "control character"},
      {{"reply", earlier, "next \xC2\x85 line"}, 2, "control character"},
      {{"reply", earlier, "caf\xC3"}, 2, "not valid UTF-8"},
      {{"reply", earlier, "\xED\xA0\x80"}, 2, "not valid UTF-8"},
      {{"reply", earlier, std::string(2001, 'a')}, 2, "at most 2000 characters"},
      {{"reply", earlier, at_limit}, 0, "answered"},
      {{"tickets"}, 0, "0 open tickets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : "") + " " +
                 (c.args.size() > 2 ? c.args[2].substr(0, 20) : ""));
    EXPECT_EQ(Run(c.args), c.status) << out_.str() << err_.str();
    // The two streams are joined, so a case need not say which one carries its message.
    EXPECT_NE((out_.str() + err_.str()).find(c.says), std::string::npos) << out_.str() << err_.str();
  }
  const std::string now_shape = "|2";  // a UTC time follows the text
  EXPECT_TRUE(Reply(later).starts_with("-- sent today, see your wallet" + now_shape)) << Reply(later);
  EXPECT_TRUE(Reply(earlier).starts_with(at_limit + now_shape)) << "refused texts changed nothing";
  // A reply is written into the ticket's own row, so there are still two.
  EXPECT_EQ(Count("SELECT count(*) FROM support_queries"), 2);
}

TEST_F(AdminCommandTest, AReplyWaitsForTheWriteLockARunningServerHolds) {
  const std::string ticket = Ticket(Seed("ann", 0), "Hello?", "2026-03-10 12:00:00");
  // The fixture's connection plays the server here; the ticket had to be stored before this.
  ASSERT_EQ(sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  int status = -1;
  std::thread admin([&] { status = Run({"reply", ticket, "Answered after your write"}); });
  // Gives the command time to start and run into the lock. Had it given up at once, its status
  // would not be 0.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // The other thread writes status and the streams, so they may be read only after the join.
  admin.join();
  EXPECT_EQ(status, 0) << out_.str() << err_.str();
  EXPECT_TRUE(Reply(ticket).starts_with("Answered after your write|")) << Reply(ticket);
}

TEST_F(AdminCommandTest, ABadCommandLineExitsTwoAndAMissingDatabaseOne) {
  // No member or ticket is set up, so the lines must fail on their form: id 0 or -3 exits 2 as
  // malformed, where the unknown 999 above exits 1. "-x" without "--" before it is taken for an
  // option, and a reply must be one argument.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"frob"},
                                             {"approve"},
                                             {"approve", "x"},
                                             {"approve", "0"},
                                             {"approve", "-3"},
                                             {"withdrawals", "extra"},
                                             {"transfer-pins", "ann"},
                                             {"transfer-pins", "ann", "0"},
                                             {"tickets", "extra"},
                                             {"reply"},
                                             {"reply", "1"},
                                             {"reply", "x", "text"},
                                             {"reply", "0", "text"},
                                             {"reply", "1", "two", "words"},
                                             {"reply", "1", "-x"},
                                             {"approve", "1", "--no-such-setting", "1"}}) {
    EXPECT_EQ(Run(args), 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(err_.str().find("admin"), std::string::npos);
  }
  out_.str("");
  char* no_environment[] = {nullptr};
  // Called directly, because Run would put the fixture's own database in front. The option here
  // follows the command.
  EXPECT_EQ(RunAdmin({"withdrawals", "--db", dir_ + "/missing.db"}, no_environment, out_, err_), 1);
  EXPECT_NE(out_.str().find("no such database"), std::string::npos);
  // SQLite creates a missing file by default, so a mistyped path must be caught before it leaves
  // an empty database behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/missing.db"));
}

}  // namespace
}  // namespace ludo::server::app
