// A transaction (or, inside one, a savepoint) on a SQLite connection that rolls back unless committed.
#pragma once

#include <sqlite3.h>

#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

// Commits on Commit(), rolls back when left without it. Inside another transaction it is a savepoint of
// it. BEGIN IMMEDIATE takes the write lock first, so a busy store fails before anything is written.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db), nested_(sqlite3_get_autocommit(db) == 0) {
    Run(nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
  }
  ~Transaction() {
    if (!done_)
      sqlite3_exec(db_, nested_ ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK", nullptr, nullptr, nullptr);
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    Run(nested_ ? "RELEASE nested" : "COMMIT");
    done_ = true;
  }

 private:
  void Run(const char* sql) {
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
      ThrowSqliteError(db_, rc, sql);
  }
  sqlite3* db_;
  bool nested_;
  bool done_ = false;
};

}  // namespace ludo::server::store
