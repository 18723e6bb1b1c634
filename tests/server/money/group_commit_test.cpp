// The group-commit writer: a failing write leaves its batch whole, a batch that cannot commit stores nothing,
// queued writes are answered once committed, and a full queue refuses at once.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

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

TEST_F(GroupCommitTest, QueuedWritesAreAnsweredOnceEachAfterTheirBatchIsCommitted) {
  GroupCommitWriter writer(path());
  constexpr int kWrites = 200;
  std::atomic<int> answered{0}, unseen{0};
  std::promise<void> all_answered;
  for (int i = 0; i < kWrites; ++i)
    writer.Enqueue([i](SqliteConnection& db) { Note(db, i); },
                   [&, i](std::exception_ptr failure) {
                     // Committed means another connection already sees it.
                     Statement s(db_.get(), "SELECT count(*) FROM notes WHERE n = ?1");
                     s.Bind(1, i);
                     if (failure || !s.Step() || s.Int(0) != 1) ++unseen;
                     if (++answered == kWrites) all_answered.set_value();
                   });
  all_answered.get_future().wait();
  EXPECT_EQ(unseen, 0);
  EXPECT_EQ(writer.committed_writes(), static_cast<std::uint64_t>(kWrites));
  // Nobody waited between them, so they shared transactions.
  EXPECT_LT(writer.committed_batches(), static_cast<std::uint64_t>(kWrites));
}

TEST_F(GroupCommitTest, AFullQueueRefusesAWriteAtOnceAndTheQueuedOnesAreStoredLater) {
  GroupCommitOptions options;
  options.max_queued = 2;
  GroupCommitWriter writer(path(), options);
  Exec("BEGIN IMMEDIATE");  // another connection holds the write lock: the writer's batch waits for it
  const auto caller = std::this_thread::get_id();
  std::vector<std::future<void>> stored;
  int refused_at_once = 0;
  constexpr int kWrites = 6;
  for (int i = 0; i < kWrites; ++i) {
    auto done = std::make_shared<std::promise<void>>();
    stored.push_back(done->get_future());
    writer.Enqueue([i](SqliteConnection& db) { Note(db, i); },
                   [&, done](std::exception_ptr failure) {
                     if (failure && std::this_thread::get_id() == caller) ++refused_at_once;
                     if (failure) done->set_exception(failure);
                     else done->set_value();
                   });
  }
  // At most two wait in the queue at any time, and the writer takes at most one batch (of those queued,
  // so at most two) before it waits for the lock: two to four are refused, whenever it woke.
  EXPECT_GE(refused_at_once, 2);
  EXPECT_LE(refused_at_once, 4);
  Exec("COMMIT");
  int kept = 0;
  for (auto& f : stored) {
    try {
      f.get();
      ++kept;
    } catch (const StoreUnavailable&) {
    }
  }
  EXPECT_EQ(kept, kWrites - refused_at_once);
  EXPECT_EQ(Count("SELECT count(*) FROM notes"), kept);
}

}  // namespace
}  // namespace ludo::server::store
