// A read-only SQLite connection shared by threads one at a time, for the account service's lists and figures.
#pragma once

#include <sqlite3.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace ludo::server::store {

// In WAL mode a reader never waits for a writer and sees the last commit made before its statement began.
class SqliteReader {
 public:
  // Throws std::runtime_error when the file cannot be opened.
  explicit SqliteReader(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open database " + path + ": " + why);
    }
    sqlite3_busy_timeout(db_, 1000);  // only a checkpoint's brief recovery lock can hold a WAL reader
  }
  ~SqliteReader() { sqlite3_close(db_); }
  SqliteReader(const SqliteReader&) = delete;
  SqliteReader& operator=(const SqliteReader&) = delete;

  // Runs read(db) with the connection to itself.
  template <class Query>
  auto Read(Query&& read) -> std::invoke_result_t<Query&, sqlite3*> {
    const std::lock_guard lock(mutex_);
    return read(db_);
  }

 private:
  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace ludo::server::store
