// A test's own connection to a running server's SQLite file: to arrange rows and to read what was stored.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "server/store/sqlite_statement.h"

namespace ludo::testing {

class DatabaseFile {
 public:
  explicit DatabaseFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
      ADD_FAILURE() << "cannot open " << path;
    sqlite3_busy_timeout(db_, 5000);
  }
  ~DatabaseFile() { sqlite3_close(db_); }
  DatabaseFile(const DatabaseFile&) = delete;
  DatabaseFile& operator=(const DatabaseFile&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) ADD_FAILURE() << sql << ": " << error;
    sqlite3_free(error);
  }
  // The first column of the first row (-1 when there is no row).
  std::int64_t Number(const std::string& sql) {
    server::store::Statement s(db_, sql.c_str());
    return s.Step() ? s.Int(0) : -1;
  }
  std::string Text(const std::string& sql) {
    server::store::Statement s(db_, sql.c_str());
    return s.Step() ? s.Text(0) : std::string();
  }
  sqlite3* handle() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace ludo::testing
