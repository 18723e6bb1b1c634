// A prepared SQLite statement with typed binding and column reads; errors throw (see ThrowSqliteError).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace ludo::server::store {

// Any failure of the database itself other than a lock (a full disk, an I/O error, a bad statement).
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lock held by another writer throws std::system_error with errc::resource_unavailable_try_again, so
// the server runs the request again later; every other failure (a full disk, an I/O error) throws
// StoreError and fails that request only.
[[noreturn]] inline void ThrowSqliteError(sqlite3* db, int rc, const char* what) {
  const std::string text = std::string(what) + ": " + sqlite3_errmsg(db);
  const int primary = rc & 0xFF;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), text);
  throw StoreError(text);
}

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); rc != SQLITE_OK)
      ThrowSqliteError(db, rc, "sqlite prepare");
  }
  // A statement prepared earlier and kept by its connection (SqliteConnection): reset and unbound at the
  // end instead of finalized, so the next use skips preparing.
  Statement(sqlite3* db, sqlite3_stmt* kept) : db_(db), stmt_(kept), kept_(true) {}
  ~Statement() {
    if (!kept_) {
      sqlite3_finalize(stmt_);
      return;
    }
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, std::string_view text) {
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& Bind(int index, std::int32_t value) { return Bind(index, static_cast<std::int64_t>(value)); }
  // True while a row is available.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    ThrowSqliteError(db_, rc, "sqlite step");
  }
  // Makes the statement ready to run again (its bindings stay until bound anew).
  void Reset() { sqlite3_reset(stmt_); }
  std::string Text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) ThrowSqliteError(db_, rc, "sqlite bind");
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  bool kept_ = false;
};

}  // namespace ludo::server::store
