// One writer thread on its own SQLite connection that commits the writes of many callers in one transaction and sync.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

#include "server/store/sqlite_connection.h"
#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

// The batch a write belonged to could not be committed (a lock held too long, a full disk, an I/O error):
// nothing of it was stored, and the caller may try again later.
class StoreUnavailable : public StoreError {
 public:
  using StoreError::StoreError;
};

struct GroupCommitOptions {
  // Synced: a write returns only after its commit is on disk (synchronous=FULL, which in WAL mode syncs the
  // WAL at every commit). Unsynced (NORMAL) commits survive a crash of the process but not of the machine.
  bool synced = true;
  std::size_t max_batch = 512;  // writes per transaction at most
  // Writes queued and not yet begun, at most: past it a write is refused as unavailable at once, so a burst
  // of callers that do not wait (Enqueue) cannot grow the queue without bound.
  std::size_t max_queued = 4096;
  int busy_wait_ms = 5000;      // how long a batch waits for another connection's write lock
};

// Writes queue up while the previous batch commits; the writer then runs all of them, each in a savepoint
// of one transaction, and commits (and syncs) once. A caller waits for its own batch's commit, so what a
// caller was told is stored is on disk, and a sync is shared by everyone who wrote meanwhile.
class GroupCommitWriter {
 public:
  // Opens the file (which must hold the schema already) in WAL mode; throws StoreError.
  GroupCommitWriter(const std::string& path, const GroupCommitOptions& options = {});
  // Commits what is queued, then stops the thread.
  ~GroupCommitWriter();
  GroupCommitWriter(const GroupCommitWriter&) = delete;
  GroupCommitWriter& operator=(const GroupCommitWriter&) = delete;

  // Runs work(db) on the writer thread (db keeps its prepared statements from batch to batch) in the next batch and
  // returns its result once that batch is committed. When work throws, its writes are undone, the rest of the batch
  // goes on, and the exception comes back here; when the batch cannot commit, StoreUnavailable is thrown and nothing of
  // it is stored.
  template <class Work>
  auto Write(Work&& work) -> std::invoke_result_t<Work&, SqliteConnection&> {
    using Result = std::invoke_result_t<Work&, SqliteConnection&>;
    if constexpr (std::is_void_v<Result>) {
      Submit([&](SqliteConnection& db) { work(db); });
    } else {
      std::optional<Result> result;
      Submit([&](SqliteConnection& db) { result.emplace(work(db)); });
      return std::move(*result);
    }
  }

  // Queues work(db) for the next batch and returns at once. committed(failure) runs afterwards on the writer
  // thread: with no failure once the batch is on disk; with what work threw (its writes undone); with
  // StoreUnavailable when the batch could not commit or the queue is full or the writer stops. It is called
  // exactly once and must be quick, as the rest of the batch is answered after it; what it throws is lost.
  void Enqueue(std::function<void(SqliteConnection&)> work, std::function<void(std::exception_ptr)> committed);

  // How many transactions and writes have been committed (for the benchmarks' figures).
  std::uint64_t committed_batches() const;
  std::uint64_t committed_writes() const;

 private:
  struct Job {
    std::function<void(SqliteConnection&)> work;
    std::function<void(std::exception_ptr)> committed;
  };
  // Queues the work and waits until its batch has been committed (or has failed).
  void Submit(std::function<void(SqliteConnection&)> work);
  static void Answer(Job& job, std::exception_ptr failure);
  void Run();
  void CommitBatch(std::deque<Job>& batch);

  GroupCommitOptions options_;
  SqliteConnection db_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::uint64_t batches_ = 0, writes_ = 0;
  std::thread thread_;
};

}  // namespace ludo::server::store
