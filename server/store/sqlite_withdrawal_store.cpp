// WithdrawalStore on SQLite: the reserve, the operator's decision and the lists, each write in the group-commit writer.
#include <sqlite3.h>

#include <string>

#include "server/store/ledger_writes.h"
#include "server/store/sqlite_statement.h"
#include "server/store/withdrawal_store.h"

namespace ludo::server::store {

namespace {

// Carries a withdrawal from request to decision. Request debits the member's balance at once and
// stores a row; Approve and Reject then share Decide, which either leaves the balance alone or
// credits the amount back. Each row is linked to the ledger entry of its reserve and to that of
// its close. Writes run on the connection that writer_ hands to the lambda, while the lists read
// on one supplied by the caller.
constexpr const char* kWithdrawalColumns =
    "w.id, w.member_id, m.username, m.name, w.amount, w.state, w.requested_at, w.decided_at";

// The indexes follow the order of kWithdrawalColumns and the braces that of WithdrawalRecord's
// fields, so a column added to one must be added to the others at the same place.
WithdrawalRecord ReadWithdrawal(const Statement& s) {
  return WithdrawalRecord{s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Int(4), s.Text(5), s.Text(6), s.Text(7)};
}

std::vector<WithdrawalRecord> ReadAll(Statement& s) {
  std::vector<WithdrawalRecord> rows;
  while (s.Step()) rows.push_back(ReadWithdrawal(s));
  return rows;
}

}  // namespace

WithdrawalRequest WithdrawalStore::Request(std::int64_t member, std::int32_t amount, const WithdrawalLimits& limits,
                                           std::string_view now_text, std::string_view day_start_text) {
  return writer_.Write(
      [&](SqliteConnection& db) { return Reserve(db, member, amount, limits, now_text, day_start_text); });
}

// Every refusal returns before the withdrawal row is inserted, and the limits are tested before
// the balance is touched.
WithdrawalRequest WithdrawalStore::Reserve(SqliteConnection& db, std::int64_t member, std::int32_t amount,
                                           const WithdrawalLimits& limits, std::string_view now_text,
                                           std::string_view day_start_text) {
  // The second test matters when the minimum is zero or less: an amount of -50 would turn the
  // debit below into a credit of 50.
  if (amount < limits.minimum || amount <= 0) return {WithdrawalOutcome::kBelowMinimum};
  // Read and written in the writer's transaction, which holds the write lock: nothing changes in between.
  auto today = db.Prepared(
      "SELECT COALESCE(sum(amount), 0) FROM withdrawals WHERE member_id = ?1 AND requested_at >= ?2 "
      "AND state != 'rejected'");
  // Pending and paid requests both use up the day's allowance; a rejected one gives its share
  // back. The times are compared as text, so both must have the same sortable format.
  today.Bind(1, member).Bind(2, day_start_text);
  const std::int64_t asked = today.Step() ? today.Int(0) : 0;
  // A maximum of zero or less means no daily limit. With a maximum of 1000 and 700 already asked,
  // 300 passes, while 400 makes 1100 and is refused with 300 left.
  if (limits.daily_maximum > 0 && asked + amount > limits.daily_maximum) {
    WithdrawalRequest refused{WithdrawalOutcome::kAboveDailyMaximum};
    // The clamp covers a maximum lowered during the day: 1200 asked against 1000 reports 0, not
    // -200.
    refused.left_today = std::max<std::int64_t>(0, limits.daily_maximum - asked);
    return refused;
  }
  auto exists = db.Prepared("SELECT 1 FROM members WHERE id = ?1");
  exists.Bind(1, member);
  // Checked separately so that an empty result from the debit below can be reported as
  // kOverBalance.
  if (!exists.Step()) return {WithdrawalOutcome::kNoMember};
  const auto moved = MoveMemberMoney(db, member, -static_cast<std::int64_t>(amount),
                                     LedgerSource{kWithdrawalReserveReason, "withdrawal request", 0, now_text});
  if (!moved) return {WithdrawalOutcome::kOverBalance};
  auto insert = db.Prepared(
      "INSERT INTO withdrawals (member_id, amount, requested_at, reserve_ledger_id) "
      "VALUES (?1, ?2, ?3, ?4)");
  insert.Bind(1, member).Bind(2, amount).Bind(3, now_text).Bind(4, moved->ledger_id).Step();
  const std::int64_t id = sqlite3_last_insert_rowid(db.handle());
  return {WithdrawalOutcome::kReserved, id, moved->balance_after};
}

DecisionOutcome WithdrawalStore::Approve(std::int64_t id, std::string_view now_text) {
  return Decide(id, true, now_text);
}

DecisionOutcome WithdrawalStore::Reject(std::int64_t id, std::string_view now_text) {
  return Decide(id, false, now_text);
}

// The state change comes first and acts as the claim: money and ledger are touched only if it
// matched a row.
DecisionOutcome WithdrawalStore::Decide(std::int64_t id, bool pay, std::string_view now_text) {
  return writer_.Write([&](SqliteConnection& db) -> DecisionOutcome {
    // Only a pending withdrawal changes state, in the same statement that checks it: each is decided once.
    auto close = db.Prepared(
        "UPDATE withdrawals SET state = ?2, decided_at = ?3 WHERE id = ?1 AND state = 'pending' "
        "RETURNING member_id, amount");
    close.Bind(1, id).Bind(2, pay ? "paid" : "rejected").Bind(3, now_text);
    // No row came back, so the id is either unknown or no longer pending; the lookup tells the two
    // apart.
    if (!close.Step()) {
      auto known = db.Prepared("SELECT 1 FROM withdrawals WHERE id = ?1");
      known.Bind(1, id);
      return known.Step() ? DecisionOutcome::kAlreadyDecided : DecisionOutcome::kNotFound;
    }
    const std::int64_t member = close.Int(0), amount = close.Int(1);
    close.Step();  // finishes the statement before the next one writes
    const std::string reference = "withdrawal " + std::to_string(id);
    std::int64_t ledger_id = 0;
    if (pay) {
      // The money leaves the system from the reserve, not from the balance: a row of no change records it.
      auto balance = db.Prepared("SELECT amount FROM members WHERE id = ?1");
      balance.Bind(1, member);
      if (!balance.Step()) throw std::logic_error("a withdrawal's member is gone");
      // For a balance of 1000 and a request of 300, the reserve left 700: paying records a change
      // of 0 at 700, rejecting adds 300 and returns to 1000.
      ledger_id =
          WriteLedgerRow(db, member, 0, balance.Int(0), LedgerSource{kWithdrawalPaidReason, reference, 0, now_text});
    } else {
      const auto moved =
          MoveMemberMoney(db, member, amount, LedgerSource{kWithdrawalReturnReason, reference, 0, now_text});
      if (!moved) throw std::runtime_error("the returned withdrawal would pass the largest balance");
      ledger_id = moved->ledger_id;
    }
    // A second update is needed because the ledger row did not exist yet when the state changed.
    auto link = db.Prepared("UPDATE withdrawals SET close_ledger_id = ?2 WHERE id = ?1");
    link.Bind(1, id).Bind(2, ledger_id).Step();
    return DecisionOutcome::kDone;
  });
}

// Newest first, by id. SQLite treats a negative LIMIT as no limit.
std::vector<WithdrawalRecord> WithdrawalStore::History(SqliteConnection& reader, std::int64_t member,
                                                       std::int32_t limit) {
  auto s = reader.Prepared(std::string("SELECT ") + kWithdrawalColumns +
                           " FROM withdrawals w JOIN members m ON m.id = w.member_id WHERE w.member_id = ?1 "
                           "ORDER BY w.id DESC LIMIT ?2");
  s.Bind(1, member).Bind(2, limit);
  return ReadAll(s);
}

// Oldest request first, across all members and without a limit.
std::vector<WithdrawalRecord> WithdrawalStore::Pending(SqliteConnection& reader) {
  auto s = reader.Prepared(std::string("SELECT ") + kWithdrawalColumns +
                           " FROM withdrawals w JOIN members m ON m.id = w.member_id WHERE w.state = 'pending' "
                           "ORDER BY w.id");
  return ReadAll(s);
}

}  // namespace ludo::server::store
