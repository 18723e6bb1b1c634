// SqliteStore's escrow of a tournament: a registration's fee in, and the places' prizes out, each one transaction.
#include <mutex>
#include <stdexcept>

#include "server/store/escrow_reasons.h"
#include "server/store/sqlite_statement.h"
#include "server/store/sqlite_store.h"
#include "server/store/sqlite_transaction.h"

namespace ludo::server::store {

TournamentEntering SqliteStore::EnterTournament(std::optional<std::int64_t> escrow_id,
                                                std::string_view tournament_name, std::int64_t member,
                                                std::int32_t fee, std::int32_t capacity, std::string_view now_text) {
  if (fee < 0) throw std::invalid_argument("an entry fee cannot be negative");
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  if (escrow_id) {
    if (!OpenEscrowPool(*escrow_id)) throw std::logic_error("the tournament's escrow is not open");
    Statement seats(db_, "SELECT count(*), coalesce(sum(member_id = ?2), 0) FROM escrow_seats WHERE escrow_id = ?1");
    seats.Bind(1, *escrow_id).Bind(2, member);
    seats.Step();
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
    escrow_id = sqlite3_last_insert_rowid(db_);
  }
  Statement seat(db_, "INSERT INTO escrow_seats (escrow_id, member_id, fee) VALUES (?1, ?2, ?3)");
  seat.Bind(1, *escrow_id).Bind(2, member).Bind(3, fee).Step();
  // The balance was read in this transaction, which holds the write lock, so the debit cannot fail.
  if (!MoveMoney(member, -static_cast<std::int64_t>(fee),
                 LedgerSource{kEntryFeeReason, OpenEscrowPool(*escrow_id)->first, *escrow_id, now_text}))
    throw std::logic_error("an entry fee checked in this transaction could not be debited");
  t.Commit();
  return {TournamentEntry::kEntered, escrow_id};
}

bool SqliteStore::PayTournamentPrizes(std::int64_t escrow_id, const std::vector<EscrowPayout>& prizes,
                                      std::int64_t winner_id, std::string_view now_text) {
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  const auto pool = OpenEscrowPool(escrow_id);
  if (!pool) return false;
  const auto& [tournament_name, fees] = *pool;
  std::int64_t paid = 0;
  for (const EscrowPayout& prize : prizes) {
    Statement seated(db_, "SELECT 1 FROM escrow_seats WHERE escrow_id = ?1 AND member_id = ?2");
    seated.Bind(1, escrow_id).Bind(2, prize.member_id);
    if (prize.amount < 0 || !seated.Step()) return false;
    paid += prize.amount;
  }
  if (paid > fees) return false;
  for (const EscrowPayout& prize : prizes)
    if (prize.amount > 0 &&
        !MoveMoney(prize.member_id, prize.amount, LedgerSource{kPrizeReason, tournament_name, escrow_id, now_text}))
      return false;  // rolled back with every credit before it
  Statement commission(db_, "INSERT INTO house_commission (escrow_id, amount, created_at) VALUES (?1, ?2, ?3)");
  commission.Bind(1, escrow_id).Bind(2, fees - paid).Bind(3, now_text).Step();
  Statement played(db_,
                   "UPDATE members SET total_games = total_games + 1, game_won = game_won + (id = ?2) "
                   "WHERE id IN (SELECT member_id FROM escrow_seats WHERE escrow_id = ?1)");
  played.Bind(1, escrow_id).Bind(2, winner_id).Step();
  CloseEscrow(escrow_id, "settled", now_text);
  t.Commit();
  return true;
}

}  // namespace ludo::server::store
