// One SQLite connection of the account service (read-only or writable) that keeps its prepared statements.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

// Before any SQLite use in the process: no global memory statistics, whose mutex every allocation of
// every connection would otherwise take (the account service reads on many threads at once).
void TuneSqliteForManyThreads();

// For one thread at a time. The database must exist with its schema (SqliteStore made it); this
// connection never migrates. Read-only connections see the last commit of any writer and, in WAL mode,
// never wait for one.
class SqliteConnection {
 public:
  enum class Mode { kReadOnly, kReadWrite };
  // Throws StoreError when the file cannot be opened. busy_wait_ms: how long a statement waits for a lock
  // another connection holds before it throws (see ThrowSqliteError).
  SqliteConnection(const std::string& path, Mode mode, int busy_wait_ms);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // The statement of this SQL text, prepared on first use and kept; it is reset when the result ends, so
  // use one result at a time per text.
  Statement Prepared(std::string_view sql);
  sqlite3* handle() const { return db_; }

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
  };
  // Looked up by the caller's text without making a string of it each time.
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, Finalize>, TextHash, std::equal_to<>> kept_;
};

// One read transaction over several statements: they all see the same commit, and the connection takes
// the file's read locks once rather than once per statement. Statements must be done when it ends.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(SqliteConnection& db);
  ~ReadSnapshot();
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  SqliteConnection& db_;
};

// A read-only connection for each thread that asks, opened on its first use and closed when the thread
// ends: the account service's readers run on many HTTP threads at once without sharing a lock.
class ReaderPerThread {
 public:
  explicit ReaderPerThread(std::string path);
  SqliteConnection& Get() const;

 private:
  std::string path_;
  std::uint64_t id_;  // tells a reader apart from an earlier one at the same address
};

}  // namespace ludo::server::store
