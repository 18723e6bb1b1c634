// SqliteStore's escrow of a tournament: a registration's fee in, one transaction (the places are paid by SettleEscrow).
#include <mutex>
#include <stdexcept>

#include "server/store/escrow_reasons.h"
#include "server/store/sqlite_statement.h"
#include "server/store/sqlite_store.h"
#include "server/store/sqlite_transaction.h"

namespace ludo::server::store {

// Enters one member into a tournament by writing a seat and debiting the fee. The first entrant
// passes no escrow id, so an escrow is created and its id returned; later entrants must pass that
// id in. Checks run before the first insert, so a refusal returns without Commit and leaves
// nothing written.
TournamentEntering SqliteStore::EnterTournament(std::optional<std::int64_t> escrow_id,
                                                std::string_view tournament_name, std::int64_t member,
                                                std::int32_t fee, std::int32_t capacity, std::string_view now_text) {
  if (fee < 0) throw std::invalid_argument("an entry fee cannot be negative");
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  if (escrow_id) {
    if (!OpenEscrowPool(*escrow_id)) throw std::logic_error("the tournament's escrow is not open");
    // One row answers both questions: seats taken, and how many are this member's. A sum over no
    // rows is NULL, hence the coalesce.
    Statement seats(db_, "SELECT count(*), coalesce(sum(member_id = ?2), 0) FROM escrow_seats WHERE escrow_id = ?1");
    seats.Bind(1, *escrow_id).Bind(2, member);
    seats.Step();
    // Tested before the capacity, so a member already seated in a full tournament is told so
    // instead of kFull.
    if (seats.Int(1) > 0) return {TournamentEntry::kAlreadyEntered, std::nullopt};
    if (seats.Int(0) >= capacity) return {TournamentEntry::kFull, std::nullopt};
  } else if (capacity < 1) {
    return {TournamentEntry::kFull, std::nullopt};
  }
  {
    Statement balance(db_, "SELECT amount FROM members WHERE id = ?1");
    balance.Bind(1, member);
    if (!balance.Step()) return {TournamentEntry::kNoMember, std::nullopt};
    if (balance.Int(0) < fee) return {TournamentEntry::kShortOfFunds, std::nullopt};
  }
  if (!escrow_id) {
    Statement escrow(db_, "INSERT INTO escrows (match_name, opened_at) VALUES (?1, ?2)");
    escrow.Bind(1, tournament_name).Bind(2, now_text).Step();
    // Read before the seat insert, which may change the connection's last rowid.
    escrow_id = sqlite3_last_insert_rowid(db_);
  }
  Statement seat(db_, "INSERT INTO escrow_seats (escrow_id, member_id, fee) VALUES (?1, ?2, ?3)");
  seat.Bind(1, *escrow_id).Bind(2, member).Bind(3, fee).Step();
  // The balance was read in this transaction, which holds the write lock, so the debit cannot fail.
  if (!MoveMoney(member, -static_cast<std::int64_t>(fee),
                 LedgerSource{kEntryFeeReason, OpenEscrowPool(*escrow_id)->first, *escrow_id, now_text}))
    throw std::logic_error("an entry fee checked in this transaction could not be debited");
  // Inside Atomically this only releases a savepoint; the outer transaction still decides whether
  // seat and debit last.
  t.Commit();
  return {TournamentEntry::kEntered, escrow_id};
}

}  // namespace ludo::server::store
