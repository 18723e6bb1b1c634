// SqliteStore on a real file: migrations, unique names, one-time passwords, sessions and the ledger.
#include "server/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "server/store/migrations.h"

namespace ludo::server::store {
namespace {

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("ludo-store-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path() const { return (dir_ / "ludo.db").string(); }
  static NewMember Member(const std::string& name) { return NewMember{name, name, name + "@x.org", "hash", "Desktop", "d1", 100}; }
  std::filesystem::path dir_;
};

TEST_F(SqliteStoreTest, MigratesOnceAndKeepsDataAcrossReopening) {
  std::int64_t id = 0;
  {
    SqliteStore store(Path());
    EXPECT_EQ(store.SchemaVersion(), static_cast<int>(kMigrations.size()));
    id = store.CreateMember(Member("ann"), "2026-01-02 03:04:05", 20260102).value();
  }
  SqliteStore reopened(Path());
  EXPECT_EQ(reopened.SchemaVersion(), static_cast<int>(kMigrations.size()));
  const auto m = reopened.FindMember("ann");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, id);
  EXPECT_EQ(m->sign_up_date, 20260102);
  EXPECT_EQ(m->amount, 100);
  EXPECT_FALSE(m->otp_verified);
  EXPECT_TRUE(std::filesystem::exists(Path() + "-wal"));  // WAL mode
}

TEST_F(SqliteStoreTest, UserNamesAreUniqueAndQuotesAreJustText) {
  SqliteStore store(Path());
  EXPECT_TRUE(store.CreateMember(Member("o'brien; DROP TABLE members;--"), "t", 1));
  EXPECT_FALSE(store.CreateMember(Member("o'brien; DROP TABLE members;--"), "t", 1));
  EXPECT_TRUE(store.FindMember("o'brien; DROP TABLE members;--"));
  EXPECT_FALSE(store.FindMember("O'BRIEN; DROP TABLE MEMBERS;--"));
}

TEST_F(SqliteStoreTest, OneTimePasswordsAndSessions) {
  SqliteStore store(Path());
  const auto id = store.CreateMember(Member("bea"), "t", 1).value();
  store.SetOtp(id, OtpRecord{"h1", 1000, 5});
  store.SetOtp(id, OtpRecord{"h2", 2000, 5});  // replaces
  store.SetOtpTries(id, 3);
  auto otp = store.GetOtp(id);
  ASSERT_TRUE(otp);
  EXPECT_EQ(otp->code_hash, "h2");
  EXPECT_EQ(otp->tries_left, 3);
  store.DeleteOtp(id);
  EXPECT_FALSE(store.GetOtp(id));

  store.AddSession("tokenhash", id, 5000);
  EXPECT_EQ(store.FindSession("tokenhash", 4999), id);
  EXPECT_FALSE(store.FindSession("tokenhash", 5000));  // expired
  EXPECT_FALSE(store.FindSession("other", 0));
}

TEST_F(SqliteStoreTest, LedgerMovesMoneyAndNeverBelowZero) {
  SqliteStore store(Path());
  const auto id = store.CreateMember(Member("cid"), "t", 1).value();
  EXPECT_TRUE(store.ApplyLedger(id, -60, "entry fee", "table 1"));
  EXPECT_FALSE(store.ApplyLedger(id, -41, "entry fee", "table 2"));
  EXPECT_TRUE(store.ApplyLedger(id, 25, "prize", "table 1"));
  EXPECT_EQ(store.FindMemberById(id)->amount, 65);
  EXPECT_FALSE(store.ApplyLedger(id + 100, 5, "prize", "nobody"));
}

}  // namespace
}  // namespace ludo::server::store
