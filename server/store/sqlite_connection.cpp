// SqliteConnection: opening with the store's pragmas, the kept statements, one reader per thread.
#include "server/store/sqlite_connection.h"

#include <atomic>

namespace ludo::server::store {

void TuneSqliteForManyThreads() { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); }

SqliteConnection::SqliteConnection(const std::string& path, Mode mode, int busy_wait_ms) {
  const int flags = (mode == Mode::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
  if (const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) {
    const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw StoreError("cannot open database " + path + ": " + why);
  }
  sqlite3_busy_timeout(db_, busy_wait_ms);
  if (mode == Mode::kReadWrite) Prepared("PRAGMA foreign_keys=ON").Step();
}

SqliteConnection::~SqliteConnection() {
  kept_.clear();  // statements first: a connection with statements left open does not close
  sqlite3_close(db_);
}

Statement SqliteConnection::Prepared(std::string_view sql) {
  auto it = kept_.find(sql);
  if (it == kept_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &stmt, nullptr);
        rc != SQLITE_OK)
      ThrowSqliteError(db_, rc, "sqlite prepare");
    it = kept_.emplace(std::string(sql), std::unique_ptr<sqlite3_stmt, Finalize>(stmt)).first;
  }
  return Statement(db_, it->second.get());
}

ReadSnapshot::ReadSnapshot(SqliteConnection& db) : db_(db) { db_.Prepared("BEGIN").Step(); }

// A read-only transaction has nothing to undo, so its end cannot fail in a way worth reporting.
ReadSnapshot::~ReadSnapshot() { sqlite3_exec(db_.handle(), "COMMIT", nullptr, nullptr, nullptr); }

namespace {
std::atomic<std::uint64_t> next_reader_id{1};
}  // namespace

ReaderPerThread::ReaderPerThread(std::string path) : path_(std::move(path)), id_(next_reader_id++) {}

SqliteConnection& ReaderPerThread::Get() const {
  thread_local std::unordered_map<std::uint64_t, std::unique_ptr<SqliteConnection>> readers;
  auto& reader = readers[id_];
  if (!reader) reader = std::make_unique<SqliteConnection>(path_, SqliteConnection::Mode::kReadOnly, 1000);
  return *reader;
}

}  // namespace ludo::server::store
