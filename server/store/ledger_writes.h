// The one way a balance changes on a SQLite connection: the member's amount and its ledger row, inside the caller's
// transaction.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "server/store/sqlite_connection.h"
#include "server/store/sqlite_statement.h"

namespace ludo::server::store {

// Where a ledger row comes from besides its member: the reason, the reference text, the match's escrow
// (0: none) and its time (empty: now).
struct LedgerSource {
  std::string_view reason;
  std::string_view reference;
  std::int64_t escrow_id = 0;
  std::string_view created_at;
};

// The statement of the text on a plain connection (prepared anew) or on a SqliteConnection (kept).
inline Statement PrepareOn(sqlite3* db, const char* sql) { return Statement(db, sql); }
inline Statement PrepareOn(SqliteConnection& db, const char* sql) { return db.Prepared(sql); }
inline sqlite3* HandleOf(sqlite3* db) { return db; }
inline sqlite3* HandleOf(SqliteConnection& db) { return db.handle(); }

// Appends the ledger row of a change already applied to the member's amount; returns the row's id.
template <class Db>
std::int64_t WriteLedgerRow(Db& db, std::int64_t member, std::int64_t delta, std::int64_t balance_after,
                            const LedgerSource& source) {
  auto row =
      PrepareOn(db,
                "INSERT INTO ledger (member_id, delta, balance_after, reason, reference, escrow_id, created_at) "
                "VALUES (?1, ?2, ?3, ?4, ?5, NULLIF(?6, 0), COALESCE(NULLIF(?7, ''), strftime('%Y-%m-%d %H:%M:%S', "
                "'now')))");
  row.Bind(1, member).Bind(2, delta).Bind(3, balance_after).Bind(4, source.reason).Bind(5, source.reference);
  row.Bind(6, source.escrow_id).Bind(7, source.created_at).Step();
  return sqlite3_last_insert_rowid(HandleOf(db));
}

// A moved amount: the ledger row that records it and the balance it left.
struct LedgerMove {
  std::int64_t ledger_id = 0;
  std::int64_t balance_after = 0;
};

// Adds delta to the member's amount with its ledger row; nothing (and nothing written) when the member does
// not exist or the balance would leave 0..INT32_MAX. Check and change are one statement, so a caller racing
// on another connection cannot pass the check twice.
template <class Db>
std::optional<LedgerMove> MoveMemberMoney(Db& db, std::int64_t member, std::int64_t delta, const LedgerSource& source) {
  std::int64_t balance = 0;
  {
    auto update =
        PrepareOn(db,
                  "UPDATE members SET amount = amount + ?2 WHERE id = ?1 AND amount + ?2 BETWEEN 0 AND 2147483647 "
                  "RETURNING amount");
    update.Bind(1, member).Bind(2, delta);
    if (!update.Step()) return std::nullopt;
    balance = update.Int(0);
  }
  return LedgerMove{WriteLedgerRow(db, member, delta, balance, source), balance};
}

}  // namespace ludo::server::store
