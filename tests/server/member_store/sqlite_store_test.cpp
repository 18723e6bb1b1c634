// SqliteStore on a real file: migrations, unique names, one-time passwords, sessions and the ledger.
#include "server/store/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "server/store/migrations.h"

namespace ludo::server::store {
namespace {

// Runs SqliteStore against a real database file, since reopening, write locks and migrations
// cannot be shown on a store in memory. SetUp gives a test its own directory, Path names the
// database in it, and TearDown deletes the directory with whatever SQLite put beside the database.
// Members start with a balance of 100, from which the expected amounts follow. Two tests also open
// the file through plain sqlite3, one to hold the write lock and one to lay down an old schema
// before the store sees it.
class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's files.
    dir_ = std::filesystem::temp_directory_path() / ("ludo-store-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path() const { return (dir_ / "ludo.db").string(); }
  static NewMember Member(const std::string& name) {
    return NewMember{name, name, name + "@x.org", "hash", "Desktop", "d1", 100};
  }
  std::filesystem::path dir_;
};

TEST_F(SqliteStoreTest, MigratesOnceAndKeepsDataAcrossReopening) {
  std::int64_t id = 0;
  {
    // The block closes this store before the next one opens, so what is read afterwards comes from
    // the file.
    SqliteStore store(Path());
    EXPECT_EQ(store.SchemaVersion(), static_cast<int>(kMigrations.size()));
    id = store.CreateMember(Member("ann"), "2026-01-02 03:04:05", 20260102).value();
  }
  SqliteStore reopened(Path());
  // The version equals the number of migrations applied; reopening leaves it there and the member
  // intact.
  EXPECT_EQ(reopened.SchemaVersion(), static_cast<int>(kMigrations.size()));
  const auto m = reopened.FindMember("ann");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->id, id);
  EXPECT_EQ(m->sign_up_date, 20260102);
  EXPECT_EQ(m->amount, 100);
  EXPECT_FALSE(m->otp_verified);
  EXPECT_TRUE(std::filesystem::exists(Path() + "-wal"));  // WAL mode
}

TEST_F(SqliteStoreTest, AtomicallyStoresEveryWriteOrNoneAndNestsTheLedgersTransaction) {
  SqliteStore store(Path());
  // The insert succeeds and then the callback throws: the insert must be undone and the exception
  // still reach the caller.
  EXPECT_THROW(store.Atomically([&] {
    store.CreateMember(Member("half"), "t", 1);
    throw std::runtime_error("the second write failed");
  }),
               std::runtime_error);
  EXPECT_FALSE(store.FindMember("half"));
  std::int64_t id = 0;
  store.Atomically([&] {
    id = store.CreateMember(Member("whole"), "t", 1).value();
    EXPECT_TRUE(store.ApplyLedger(id, 50, "test", ""));  // its own transaction becomes a savepoint
  });
  // The opening 100 plus 50: both writes were kept.
  EXPECT_EQ(store.FindMemberById(id)->amount, 150);
}

TEST_F(SqliteStoreTest, AWriteLockHeldElsewhereIsReportedAtOnceAsTryAgainAndReadsGoOn) {
  SqliteStore store(Path());
  store.CreateMember(Member("ann"), "t", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once, without waiting for a first write, and holds it until
  // the COMMIT below.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  try {
    store.CreateMember(Member("bob"), "t", 1);
    // Reached when no exception came; without it a write that slipped past the lock would pass
    // unnoticed.
    ADD_FAILURE() << "the write went through a held lock";
  } catch (const std::system_error& e) {
    // A code of its own lets a caller tell a busy database, worth another try, from a real
    // failure.
    EXPECT_EQ(e.code(), std::errc::resource_unavailable_try_again);
  }
  EXPECT_TRUE(store.FindMember("ann"));  // WAL: readers never wait for the writer
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The refused attempt left no trace: the same store creates bob once the lock is gone.
  EXPECT_TRUE(store.CreateMember(Member("bob"), "t", 1));
}

TEST_F(SqliteStoreTest, UserNamesAreUniqueAndQuotesAreJustText) {
  SqliteStore store(Path());
  EXPECT_TRUE(store.CreateMember(Member("o'brien; DROP TABLE members;--"), "t", 1));
  // A taken name comes back as an empty result, not as an exception.
  EXPECT_FALSE(store.CreateMember(Member("o'brien; DROP TABLE members;--"), "t", 1));
  EXPECT_TRUE(store.FindMember("o'brien; DROP TABLE members;--"));
  // One dash fewer is another name, so the whole text was stored and compared.
  EXPECT_FALSE(store.FindMember("o'brien; DROP TABLE members;-"));
}

TEST_F(SqliteStoreTest, UserNamesDifferingOnlyInLetterCaseAreOneNameKeptAsTyped) {
  SqliteStore store(Path());
  ASSERT_TRUE(store.CreateMember(Member("Alice.B"), "t", 1));
  EXPECT_FALSE(store.CreateMember(Member("alice.b"), "t", 1));
  EXPECT_FALSE(store.CreateMember(Member("ALICE.B"), "t", 1));
  // A third spelling finds the member, and the record still shows the name as it was signed up.
  const auto found = store.FindMember("aLiCe.B");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->username, "Alice.B");
}

// A database from before names were compared without case may hold names that differ only in case.
TEST_F(SqliteStoreTest, TheCaseMigrationKeepsTheOldestDropsUnconfirmedTwinsAndRenamesConfirmedOnes) {
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    // Just the first two migrations are applied by hand; the store must run the rest when it opens
    // the file.
    for (int v = 0; v < 2; ++v)
      ASSERT_EQ(sqlite3_exec(db, kMigrations[static_cast<std::size_t>(v)], nullptr, nullptr, nullptr), SQLITE_OK);
    // user_version tells the store that two migrations are done. Ids run from 1 to 6 in the order
    // of these rows, and the checks below rely on that.
    const char* rows =
        "PRAGMA user_version=2;"
        "INSERT INTO members (username, name, email, password_hash, sign_up_date_time, sign_up_date, otp_verified) "
        "VALUES"
        " ('Ravi', 'r1', 'a@x', 'h', 't', 1, 1), ('ravi', 'r2', 'b@x', 'h', 't', 1, 0),"
        " ('RAVI', 'r3', 'c@x', 'h', 't', 1, 1), ('averyveryverylongname', 'r4', 'd@x', 'h', 't', 1, 1),"
        " ('AveryVeryVeryLongName', 'r5', 'e@x', 'h', 't', 1, 1), ('meera', 'm', 'f@x', 'h', 't', 1, 0);";
    ASSERT_EQ(sqlite3_exec(db, rows, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  SqliteStore store(Path());
  EXPECT_EQ(store.SchemaVersion(), static_cast<int>(kMigrations.size()));
  EXPECT_EQ(store.FindMember("ravi")->name, "r1");  // the oldest keeps the name
  EXPECT_FALSE(store.FindMemberById(2));            // never confirmed: gone
  EXPECT_EQ(store.FindMemberById(3)->username, "RAVI-3");
  // The 21 letters are cut to 16 before "-5" is added, which leaves space for longer ids within
  // the 24 characters a user name may have.
  EXPECT_EQ(store.FindMemberById(5)->username, "AveryVeryVeryLon-5");  // still a valid name of 18 characters
  EXPECT_EQ(store.FindMember("meera")->name, "m");                     // no twin: untouched
  // After the clean-up the names are unique without regard to case, so a new twin is refused.
  EXPECT_FALSE(store.CreateMember(Member("rAvI"), "t", 1));
}

TEST_F(SqliteStoreTest, OneTimePasswordsAndSessions) {
  SqliteStore store(Path());
  const auto id = store.CreateMember(Member("bea"), "t", 1).value();
  store.SetOtp(id, OtpRecord{"h1", 1000, 5});
  store.SetOtp(id, OtpRecord{"h2", 2000, 5});  // replaces
  // Changes the tries alone: the hash read back is still that of the second code.
  store.SetOtpTries(id, 3);
  auto otp = store.GetOtp(id);
  ASSERT_TRUE(otp);
  EXPECT_EQ(otp->code_hash, "h2");
  EXPECT_EQ(otp->tries_left, 3);
  store.DeleteOtp(id);
  EXPECT_FALSE(store.GetOtp(id));

  store.AddSession("tokenhash", id, 5000);
  // The expiry second itself is already too late: 4999 finds the member, 5000 does not.
  EXPECT_EQ(store.FindSession("tokenhash", 4999), id);
  EXPECT_FALSE(store.FindSession("tokenhash", 5000));  // expired
  EXPECT_FALSE(store.FindSession("other", 0));
}

TEST_F(SqliteStoreTest, LedgerMovesMoneyAndNeverBelowZero) {
  SqliteStore store(Path());
  const auto id = store.CreateMember(Member("cid"), "t", 1).value();
  EXPECT_TRUE(store.ApplyLedger(id, -60, "entry fee", "table 1"));
  // After the fee of 60 the balance is 40, so 41 would leave -1 and is refused whole. The final 65
  // is 40 + 25, which shows that the refusal moved nothing.
  EXPECT_FALSE(store.ApplyLedger(id, -41, "entry fee", "table 2"));
  EXPECT_TRUE(store.ApplyLedger(id, 25, "prize", "table 1"));
  EXPECT_EQ(store.FindMemberById(id)->amount, 65);
  // An id without a member is refused even when money would be added.
  EXPECT_FALSE(store.ApplyLedger(id + 100, 5, "prize", "nobody"));
}

}  // namespace
}  // namespace ludo::server::store
