// SqliteStore's escrow of match fees: open, settle and refund, each one transaction with its ledger rows.
#include <mutex>
#include <stdexcept>

#include "server/store/escrow_reasons.h"
#include "server/store/sqlite_statement.h"
#include "server/store/sqlite_store.h"
#include "server/store/sqlite_transaction.h"

namespace ludo::server::store {

namespace {
// Throws std::invalid_argument before the store is locked or read. A negative fee must be refused
// because OpenEscrow negates the fee to debit it, which would turn it into a credit. A repeated
// member would get past the balance check, which looks at one seat at a time: with a balance of
// 100, two seats at 60 would both pass. A fee of 0 is accepted.
void CheckSeats(const std::vector<EscrowSeat>& seats) {
  if (seats.empty()) throw std::invalid_argument("an escrow needs at least one seat");
  for (std::size_t i = 0; i < seats.size(); ++i) {
    if (seats[i].fee < 0) throw std::invalid_argument("an entry fee cannot be negative");
    for (std::size_t j = 0; j < i; ++j)
      if (seats[j].member_id == seats[i].member_id) throw std::invalid_argument("a member is seated twice");
  }
}
}  // namespace

EscrowOpening SqliteStore::OpenEscrow(std::string_view match_name, const std::vector<EscrowSeat>& seats,
                                      std::string_view now_text) {
  CheckSeats(seats);
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  EscrowOpening opening;
  // Goes through all the seats instead of stopping at the first failure, so the caller gets the
  // full list of members who cannot pay. An id without a member row counts as short; a balance
  // equal to the fee is enough.
  for (const EscrowSeat& seat : seats) {
    Statement balance(db_, "SELECT amount FROM members WHERE id = ?1");
    balance.Bind(1, seat.member_id);
    if (!balance.Step() || balance.Int(0) < seat.fee) opening.short_of_funds.push_back(seat.member_id);
  }
  if (!opening.short_of_funds.empty()) return opening;  // rolled back: nothing was written

  Statement escrow(db_, "INSERT INTO escrows (match_name, opened_at) VALUES (?1, ?2)");
  escrow.Bind(1, match_name).Bind(2, now_text).Step();
  // Read straight after the escrow's own insert, because the seat inserts below replace the
  // connection's last rowid.
  const std::int64_t id = sqlite3_last_insert_rowid(db_);
  for (const EscrowSeat& seat : seats) {
    Statement row(db_, "INSERT INTO escrow_seats (escrow_id, member_id, fee) VALUES (?1, ?2, ?3)");
    row.Bind(1, id).Bind(2, seat.member_id).Bind(3, seat.fee).Step();
    // Every balance was read in this transaction, which holds the write lock, so the debit cannot fail.
    if (!MoveMoney(seat.member_id, -static_cast<std::int64_t>(seat.fee),
                   LedgerSource{kEntryFeeReason, match_name, id, now_text}))
      throw std::logic_error("an entry fee checked in this transaction could not be debited");
  }
  t.Commit();
  opening.escrow_id = id;
  return opening;
}

bool SqliteStore::SettleEscrow(std::int64_t escrow_id, const std::vector<EscrowPayout>& payouts, std::int64_t winner_id,
                               std::string_view now_text) {
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  // An unknown or already closed escrow has no pool, so settling the same escrow again returns
  // false and pays nothing.
  const auto pool = OpenEscrowPool(escrow_id);
  if (!pool) return false;
  const auto& [match_name, fees] = *pool;
  std::int64_t paid = 0;
  // The whole list is checked before any money moves: an amount must be zero or more and go to a
  // member seated in this escrow.
  for (const EscrowPayout& payout : payouts) {
    Statement seated(db_, "SELECT 1 FROM escrow_seats WHERE escrow_id = ?1 AND member_id = ?2");
    seated.Bind(1, escrow_id).Bind(2, payout.member_id);
    if (payout.amount < 0 || !seated.Step()) return false;
    paid += payout.amount;
  }
  // Keeps the rest handed to PayLevelIncome at zero or above. With two fees of 100 and prizes of
  // 180, 20 is left; if the level income takes 5 of it, the commission row gets 15, and the three
  // parts add up to the fees.
  if (paid > fees) return false;
  for (const EscrowPayout& payout : payouts)
    if (payout.amount > 0 &&
        !MoveMoney(payout.member_id, payout.amount, LedgerSource{kPrizeReason, match_name, escrow_id, now_text}))
      return false;  // rolled back with every credit before it
  // The sponsors' level income comes out of the commission; the house keeps the rest.
  const std::int64_t income = PayLevelIncome(escrow_id, match_name, fees - paid, now_text);
  Statement commission(db_, "INSERT INTO house_commission (escrow_id, amount, created_at) VALUES (?1, ?2, ?3)");
  commission.Bind(1, escrow_id).Bind(2, fees - paid - income).Bind(3, now_text).Step();
  // `id = ?2` is 1 for the winner and 0 for the others, so one update counts the game for all
  // seated members and the win for one. A winner_id that is not seated adds no win.
  Statement played(db_,
                   "UPDATE members SET total_games = total_games + 1, game_won = game_won + (id = ?2) "
                   "WHERE id IN (SELECT member_id FROM escrow_seats WHERE escrow_id = ?1)");
  played.Bind(1, escrow_id).Bind(2, winner_id).Step();
  CloseEscrow(escrow_id, "settled", now_text);
  t.Commit();
  return true;
}

bool SqliteStore::RefundEscrow(std::int64_t escrow_id, std::string_view now_text) {
  const std::lock_guard lock(mutex_);
  Transaction t(db_);
  const auto pool = OpenEscrowPool(escrow_id);
  if (!pool) return false;
  std::vector<EscrowSeat> seats;
  {
    Statement read(db_, "SELECT member_id, fee FROM escrow_seats WHERE escrow_id = ?1 ORDER BY member_id");
    read.Bind(1, escrow_id);
    while (read.Step()) seats.push_back({read.Int(0), static_cast<std::int32_t>(read.Int(1))});
  }
  // One credit that cannot be made undoes those before it, and the escrow stays open.
  for (const EscrowSeat& seat : seats)
    if (!MoveMoney(seat.member_id, seat.fee, LedgerSource{kRefundReason, pool->first, escrow_id, now_text}))
      return false;
  CloseEscrow(escrow_id, "refunded", now_text);
  t.Commit();
  return true;
}

int SqliteStore::RefundOpenEscrows(std::string_view now_text) {
  // RefundEscrow locks mutex_ again on this thread, so it has to be a mutex that its holder may
  // take more than once.
  const std::lock_guard lock(mutex_);
  std::vector<std::int64_t> open;
  {
    // The ids are collected before the first refund, because RefundEscrow changes the state this
    // query filters on.
    Statement read(db_, "SELECT id FROM escrows WHERE state = 'open' ORDER BY id");
    while (read.Step()) open.push_back(read.Int(0));
  }
  // One transaction each: a stop half-way leaves the rest open for the next start, none refunded twice.
  int refunded = 0;
  for (const std::int64_t id : open)
    if (RefundEscrow(id, now_text)) ++refunded;
  return refunded;
}

// Takes no lock and starts no transaction: the callers hold both, so the state seen here still
// stands when they reach CloseEscrow. The sum is 0 rather than NULL for an escrow without seats.
std::optional<std::pair<std::string, std::int64_t>> SqliteStore::OpenEscrowPool(std::int64_t escrow_id) {
  Statement s(db_,
              "SELECT e.match_name, (SELECT COALESCE(sum(fee), 0) FROM escrow_seats WHERE escrow_id = e.id) "
              "FROM escrows e WHERE e.id = ?1 AND e.state = 'open'");
  s.Bind(1, escrow_id);
  if (!s.Step()) return std::nullopt;
  return std::pair{s.Text(0), s.Int(1)};
}

// The state condition keeps a closed escrow's first outcome and time. No row changed is not
// reported, so callers check with OpenEscrowPool first.
void SqliteStore::CloseEscrow(std::int64_t escrow_id, std::string_view state, std::string_view now_text) {
  Statement s(db_, "UPDATE escrows SET state = ?2, closed_at = ?3 WHERE id = ?1 AND state = 'open'");
  s.Bind(1, escrow_id).Bind(2, state).Bind(3, now_text).Step();
}

}  // namespace ludo::server::store
