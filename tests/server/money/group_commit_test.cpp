// The group-commit writer: a failing write leaves its batch whole, a batch that cannot commit stores nothing.
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/store/group_commit_writer.h"
#include "server/store/sqlite_statement.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

class GroupCommitTest : public TemporaryStoreTest {
 protected:
  void SetUp() override {
    TemporaryStoreTest::SetUp();
    Exec("CREATE TABLE notes (n INTEGER NOT NULL)");
  }
  void Exec(const char* sql) { ASSERT_EQ(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
  static void Note(SqliteConnection& db, std::int64_t n) {
    db.Prepared("INSERT INTO notes (n) VALUES (?1)").Bind(1, n).Step();
  }
};

TEST_F(GroupCommitTest, AWriteThatThrowsIsUndoneAloneAndItsExceptionReachesItsCaller) {
  GroupCommitWriter writer(path());
  EXPECT_EQ(writer.Write([](SqliteConnection& db) {
    Note(db, 1);
    return 7;
  }),
            7);
  EXPECT_THROW(writer.Write([](SqliteConnection& db) {
    Note(db, 2);
    throw std::invalid_argument("refused half-way");
  }),
               std::invalid_argument);
  writer.Write([](SqliteConnection& db) { Note(db, 3); });
  Statement s(db_.get(), "SELECT group_concat(n, ',') FROM (SELECT n FROM notes ORDER BY n)");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), "1,3");
}

TEST_F(GroupCommitTest, ABatchThatCannotCommitStoresNothingAndLaterWritesWork) {
  GroupCommitOptions options;
  options.busy_wait_ms = 50;
  GroupCommitWriter writer(path(), options);
  Exec("BEGIN IMMEDIATE");  // another connection holds the write lock
  EXPECT_THROW(writer.Write([](SqliteConnection& db) { Note(db, 1); }), StoreUnavailable);
  Exec("COMMIT");
  writer.Write([](SqliteConnection& db) { Note(db, 2); });
  EXPECT_EQ(Count("SELECT count(*) FROM notes WHERE n = 1"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM notes WHERE n = 2"), 1);
}

}  // namespace
}  // namespace ludo::server::store
