// A store error is not fatal: a write lock held by another process delays only the writes (retried off
// the io thread's back) and a full disk refuses them clearly; nothing acknowledged is lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "tests/integration/server/database_file.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::Event;
using gameclient::EventKind;
namespace pr = protocol;

constexpr int kReward = 100;  // the default daily reward

TestClient::Predicate AnswerTo(const std::string& command) {
  return [command](const Event& e) { return e.text == command; };
}

// Money is conserved: every balance is the sum of its ledger rows.
void ExpectBalancesMatchTheLedger(DatabaseFile& db) {
  EXPECT_EQ(db.Number("SELECT count(*) FROM members m WHERE amount != "
                      "(SELECT coalesce(sum(delta), 0) FROM ledger l WHERE l.member_id = m.id)"),
            0);
}

std::int64_t RewardRows(DatabaseFile& db, const std::string& name) {
  return db.Number("SELECT count(*) FROM ledger l JOIN members m ON m.id = l.member_id WHERE m.username = '" + name +
                   "' AND l.reason = 'daily_reward'");
}

TEST(StoreErrorsTest, AnOutsideWriteLockDelaysOnlyTheWritesWhichCompleteOnceItIsFree) {
  ServerProcess server;
  auto ada = ConnectedMember(server, "ada");
  auto newcomer = ConnectedGuest(server.port());
  auto bystander = ConnectedGuest(server.port());
  DatabaseFile outside(server.dir() + "/ludo.db");
  outside.Exec("BEGIN IMMEDIATE");  // another process holds SQLite's write lock

  (*ada)->SendExtensionRequest("GetRewards", {}, pr::kNoRoom);  // a store write
  (*newcomer)->SendExtensionRequest("SignUp", SignUpParams("bea", "bea-password"),
                                    pr::kNoRoom);  // a worker, then a write
  // The io thread is not held: requests that need no write are answered while the lock is held.
  EXPECT_TRUE(bystander->Call("echo")) << server.ReadLog();
  auto detail = ada->Call("GetUserDetail");
  EXPECT_TRUE(detail && detail->params.GetBool("status"));
  EXPECT_FALSE(ada->Receives(EventKind::kExtensionResponse, std::chrono::milliseconds(300), AnswerTo("GetRewards")));

  outside.Exec("COMMIT");
  auto reward = ada->WaitFor(EventKind::kExtensionResponse, AnswerTo("GetRewards"));
  ASSERT_TRUE(reward) << server.ReadLog();
  EXPECT_TRUE(reward->params.GetBool("status")) << reward->params.GetUtfString("message");
  auto signup = newcomer->WaitFor(EventKind::kExtensionResponse, AnswerTo("SignUp"));
  ASSERT_TRUE(signup);
  EXPECT_TRUE(signup->params.GetBool("status")) << signup->params.GetUtfString("message");
  EXPECT_EQ(RewardRows(outside, "ada"), 1);
  EXPECT_EQ(outside.Number("SELECT count(*) FROM members WHERE username = 'bea'"), 1);
  ExpectBalancesMatchTheLedger(outside);
}

TEST(StoreErrorsTest, AWriteLockHeldPastTheBusyLimitIsRefusedAndWritesNothing) {
  ServerProcess server({"--busy-retry-seconds", "1"});
  auto ada = ConnectedMember(server, "ada");
  DatabaseFile outside(server.dir() + "/ludo.db");
  outside.Exec("BEGIN IMMEDIATE");
  auto refused = ada->Call("GetRewards");
  ASSERT_TRUE(refused) << server.ReadLog();
  EXPECT_FALSE(refused->params.GetBool("status"));
  EXPECT_NE(refused->params.GetUtfString("message").find("busy"), std::string::npos);
  outside.Exec("COMMIT");
  EXPECT_EQ(RewardRows(outside, "ada"), 0);
  auto credited = ada->Call("GetRewards");
  ASSERT_TRUE(credited);
  EXPECT_TRUE(credited->params.GetBool("status"));
  EXPECT_EQ(RewardRows(outside, "ada"), 1);
  ExpectBalancesMatchTheLedger(outside);
}

// A client cannot pile up requests while the store is held: a connection has at most 4 waiting, the
// rest are refused as busy at once and stored nowhere.
TEST(StoreErrorsTest, RequestsWaitingForALockedStoreAreBoundedPerConnection) {
  ServerProcess server({"--busy-retry-seconds", "60"});  // the refusals below come from the bound, not the limit
  auto ada = ConnectedMember(server, "ada");
  DatabaseFile outside(server.dir() + "/ludo.db");
  outside.Exec("BEGIN IMMEDIATE");
  for (int i = 0; i < 6; ++i) {
    pr::ParamObject query;
    query.PutUtfString("query", "question " + std::to_string(i));
    (*ada)->SendExtensionRequest("Support", query, pr::kNoRoom);
  }
  for (int i = 0; i < 2; ++i) {
    auto refused = ada->WaitFor(EventKind::kExtensionResponse, AnswerTo("Support"));
    ASSERT_TRUE(refused) << server.ReadLog();
    EXPECT_FALSE(refused->params.GetBool("status"));
    EXPECT_NE(refused->params.GetUtfString("message").find("busy"), std::string::npos);
  }
  outside.Exec("COMMIT");
  for (int i = 0; i < 4; ++i) {
    auto stored = ada->WaitFor(EventKind::kExtensionResponse, AnswerTo("Support"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->params.GetBool("status")) << stored->params.GetUtfString("message");
  }
  EXPECT_EQ(outside.Number("SELECT count(*) FROM support_queries"), 4);
}

// A small tmpfs that the test can fill; unmounted at the end.
class SmallDisk {
 public:
  SmallDisk() {
    char tmpl[] = "/tmp/ludo-small-disk-XXXXXX";
    dir_ = mkdtemp(tmpl);
    if (mount("tmpfs", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m,mode=0700") == 0) mounted_ = true;
    else why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    rmdir(dir_.c_str());
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& dir() const { return dir_; }
  // Writes a file until no byte more fits.
  void Fill() {
    const int fd = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::vector<char> block(64 * 1024, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2)
      while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
      }
    close(fd);
  }
  void Free() { unlink((dir_ + "/filler").c_str()); }

 private:
  std::string dir_;
  bool mounted_ = false;
  std::string why_;
};

TEST(StoreErrorsTest, AFullDiskRefusesWritesClearlyAndLosesNothingAcknowledged) {
  SmallDisk disk;
  if (!disk.mounted())
    GTEST_SKIP() << "mounting a small tmpfs failed (" << disk.why() << "); the full-disk case needs it";
  const std::string db_path = disk.dir() + "/ludo.db";
  ServerProcess server({"--db", db_path});
  auto ada = ConnectedMember(server, "ada");
  auto collected = ada->Call("GetRewards");
  ASSERT_TRUE(collected && collected->params.GetBool("status"));
  auto carol = ConnectedMember(server, "carol");
  auto newcomer = ConnectedGuest(server.port());
  // An empty write-ahead log, so that the next write needs new space on the disk.
  DatabaseFile(db_path).Exec("PRAGMA wal_checkpoint(TRUNCATE)");
  disk.Fill();

  for (auto [client, command, params] : {std::tuple{carol.get(), "GetRewards", pr::ParamObject{}},
                                         std::tuple{newcomer.get(), "SignUp", SignUpParams("bea", "bea-password")}}) {
    auto refused = client->Call(command, params);
    ASSERT_TRUE(refused) << command << "\n" << server.ReadLog();
    EXPECT_FALSE(refused->params.GetBool("status")) << command;
    EXPECT_FALSE(refused->params.GetUtfString("message").empty()) << command;
  }
  // The server runs on, and what it acknowledged is still there.
  EXPECT_TRUE(ConnectedGuest(server.port())->Call("echo"));
  auto detail = ada->Call("GetUserDetail");
  ASSERT_TRUE(detail && detail->params.GetBool("status"));
  EXPECT_EQ(nlohmann::json::parse(detail->params.GetUtfString("userData")).value("amount", -1), kReward);

  disk.Free();
  auto reward = carol->Call("GetRewards");
  ASSERT_TRUE(reward);
  EXPECT_TRUE(reward->params.GetBool("status")) << reward->params.GetUtfString("message");
  auto signup = newcomer->Call("SignUp", SignUpParams("bea", "bea-password"));
  ASSERT_TRUE(signup);
  EXPECT_TRUE(signup->params.GetBool("status")) << signup->params.GetUtfString("message");
  EXPECT_EQ(server.Stop(), 0);
  DatabaseFile db(db_path);
  EXPECT_EQ(RewardRows(db, "ada"), 1);
  EXPECT_EQ(RewardRows(db, "carol"), 1);
  EXPECT_EQ(db.Number("SELECT count(*) FROM members WHERE username = 'bea'"), 1);
  ExpectBalancesMatchTheLedger(db);
}

}  // namespace
}  // namespace ludo::testing
