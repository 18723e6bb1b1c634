// A copy of a database damaged by SQL statements, for showing what the ledger check names.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

namespace ludo::server::store {

// Copies the database of `source` to copy_path, runs the statements on the copy and returns its path.
inline std::string DamagedCopy(sqlite3* source, const std::string& copy_path, const std::string& sql) {
  sqlite3* raw = nullptr;
  EXPECT_EQ(sqlite3_open(copy_path.c_str(), &raw), SQLITE_OK);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> target(raw, &sqlite3_close);
  sqlite3_backup* backup = sqlite3_backup_init(raw, "main", source, "main");
  EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE);
  sqlite3_backup_finish(backup);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << sql << ": " << error;
  sqlite3_free(error);
  return copy_path;
}

}  // namespace ludo::server::store
