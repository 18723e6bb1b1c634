// GroupCommitWriter: the queue, the writer thread's batches with a savepoint per write, and the commit that answers
// them.
#include "server/store/group_commit_writer.h"

#include <sqlite3.h>

#include <future>

#include "server/store/sqlite_statement.h"
#include "server/store/write_turns.h"

namespace ludo::server::store {

namespace {
void Exec(SqliteConnection& db, const char* sql) {
  auto s = db.Prepared(sql);
  while (s.Step()) {
  }
}
}  // namespace

// This thread is the only one that waits here, so it may wait for another writer's lock.
GroupCommitWriter::GroupCommitWriter(const std::string& path, const GroupCommitOptions& options)
    : options_(options), db_(path, SqliteConnection::Mode::kReadWrite, options.busy_wait_ms) {
  Exec(db_, "PRAGMA journal_mode=WAL");
  Exec(db_, options.synced ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  Exec(db_, "PRAGMA cache_size=-65536");
  thread_ = std::thread([this] { Run(); });
}

GroupCommitWriter::~GroupCommitWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

std::uint64_t GroupCommitWriter::committed_batches() const {
  const std::lock_guard lock(mutex_);
  return batches_;
}

std::uint64_t GroupCommitWriter::committed_writes() const {
  const std::lock_guard lock(mutex_);
  return writes_;
}

void GroupCommitWriter::Submit(std::function<void(SqliteConnection&)> work) {
  std::promise<void> done;
  std::future<void> answered = done.get_future();
  Enqueue(std::move(work), [&done](std::exception_ptr failure) {
    if (failure) done.set_exception(failure);
    else done.set_value();
  });
  answered.get();
}

void GroupCommitWriter::Enqueue(std::function<void(SqliteConnection&)> work,
                                std::function<void(std::exception_ptr)> committed) {
  Job job{std::move(work), std::move(committed)};
  const char* refused = nullptr;
  {
    const std::lock_guard lock(mutex_);
    if (stopping_) refused = "the store is shutting down";
    else if (queue_.size() >= options_.max_queued) refused = "the store is busy, too many writes are waiting";
    else queue_.push_back(std::move(job));
  }
  if (refused) return Answer(job, std::make_exception_ptr(StoreUnavailable(refused)));
  wake_.notify_one();
}

void GroupCommitWriter::Answer(Job& job, std::exception_ptr failure) {
  try {
    job.committed(failure);
  } catch (...) {
    // Only this caller's answer is lost; the writer and the rest of the batch go on.
  }
}

void GroupCommitWriter::Run() {
  std::deque<Job> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and everything queued was committed
      while (!queue_.empty() && batch.size() < options_.max_batch) {
        batch.push_back(std::move(queue_.front()));
        queue_.pop_front();
      }
    }
    CommitBatch(batch);
    batch.clear();
  }
}

void GroupCommitWriter::CommitBatch(std::deque<Job>& batch) {
  // Per write: none when it ran and awaits the commit, else what it threw (its writes rolled back).
  std::vector<std::exception_ptr> failures(batch.size());
  std::size_t kept = 0;
  write_turns::LetWaitingGameWritesGo();
  write_turns::BatchBegins();
  try {
    Exec(db_, "BEGIN IMMEDIATE");
    for (std::size_t i = 0; i < batch.size(); ++i) {
      Exec(db_, "SAVEPOINT one_write");
      try {
        batch[i].work(db_);
        Exec(db_, "RELEASE one_write");
        ++kept;
      } catch (...) {
        failures[i] = std::current_exception();
        Exec(db_, "ROLLBACK TO one_write");
        Exec(db_, "RELEASE one_write");
      }
    }
    Exec(db_, "COMMIT");
  } catch (const std::exception& e) {
    // Nothing of this batch is stored: every write that had run is answered as unavailable.
    if (sqlite3_get_autocommit(db_.handle()) == 0) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    const auto unavailable = std::make_exception_ptr(StoreUnavailable(std::string("store write failed: ") + e.what()));
    for (auto& failure : failures)
      if (!failure) failure = unavailable;
    kept = 0;
  }
  write_turns::BatchEnds();
  {
    const std::lock_guard lock(mutex_);
    if (kept > 0) ++batches_;
    writes_ += kept;
  }
  for (std::size_t i = 0; i < batch.size(); ++i) Answer(batch[i], failures[i]);
}

}  // namespace ludo::server::store
