// A tournament's registrations, start, tables and prizes.
#include "server/ludo/match/tournament.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "server/core/log.h"
#include "server/core/shard.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"

namespace ludo::server::match {

namespace {

// Carries one tournament from paid registrations to prizes or refunds; its state moves from open
// to running to over, or straight from open to over when it did not fill. Register charges a
// member through the store and seats it, StartIfDue hands each referee its entrants, and the
// referees report through MatchOver until the last table triggers the payout. The entry points
// take the lock; OpenTable, Filled, Refund, PayPlaces and Close expect it held. Work for a referee
// is posted to its room's thread.
constexpr const char* kUnfilled =
    "The tournament did not fill, so it did not start. Your entry fee is back in your balance.";

std::string NowText() { return ludo_ext::UtcText(ludo_ext::WallClockNow()); }

}  // namespace

Tournament::Tournament(GameServer& server, store::MemberStore& store, const MatchSettings& settings,
                       TournamentPlan plan, std::string run_tag, std::uint64_t serial)
    : server_(server),
      store_(store),
      settings_(settings),
      plan_(std::move(plan)),
      name_("tournament-" + std::to_string(serial) + "-" + run_tag) {}

Tournament::State Tournament::state() {
  std::lock_guard lock(mutex_);
  return state_;
}

std::string Tournament::DetailJson(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  nlohmann::json joined = nlohmann::json::array();
  for (const Registrant& r : registrants_) joined.push_back(r.name);
  // Rounded up, so 0.2 seconds left shows as 1 and 0 appears only once the start has come; the
  // clamp below keeps a past start from going negative.
  const auto left = std::chrono::ceil<std::chrono::seconds>(plan_.starts - now).count();
  return nlohmann::json{{"key", plan_.key},
                        {"startTimeRemaining", std::clamp<std::int64_t>(left, 0, INT32_MAX)},
                        {"entryFee", plan_.entry_fee},
                        {"totalPlayer", plan_.seats},
                        {"totalWinner", plan_.prizes.size()},
                        {"winAmount", plan_.prizes},
                        {"isRunning", state_ == State::kRunning},
                        {"joinedPlayers", std::move(joined)}}
      .dump();
}

Tournament::Entry Tournament::Register(Zone& zone, const User& user, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Both tests count: the clock may start the tournament up to a second after the start time, and
  // the caller read now before waiting for the lock, during which the state may have changed.
  if (state_ != State::kOpen || now >= plan_.starts) return {"", "This tournament has already started."};
  if (std::any_of(registrants_.begin(), registrants_.end(),
                  [&](const Registrant& r) { return r.member == user.member_id; }))
    return {"", "You are in this tournament"};
  if (std::ssize(registrants_) >= plan_.players) return {"", "This tournament is full."};
  store::TournamentEntering entering;
  try {
    // The escrow id is empty until a registration succeeds; the id returned is then passed with
    // each later one. The refusals below return before any seat is given.
    entering = store_.EnterTournament(escrow_id_, name_, user.member_id, plan_.entry_fee, plan_.players, NowText());
  } catch (const std::exception& e) {
    LogLine(name_ + ": a registration failed: " + e.what());
    return {"", "The tournament could not be joined. Please try again."};
  }
  switch (entering.outcome) {
    case store::TournamentEntry::kEntered: break;
    case store::TournamentEntry::kAlreadyEntered: return {"", "You are in this tournament"};
    case store::TournamentEntry::kFull: return {"", "This tournament is full."};
    case store::TournamentEntry::kShortOfFunds: return {"", "Insufficient Amount"};
    case store::TournamentEntry::kNoMember: return {"", "Your account could not be found. Please log in again."};
  }
  escrow_id_ = entering.escrow_id;
  // Tables fill in order of registration: with 4 seats, registrants 0 to 3 get table 0, and the
  // fifth (size 4) gets table 1, which does not exist yet and is opened.
  const std::size_t table = registrants_.size() / static_cast<std::size_t>(plan_.seats);
  if (table >= tables_.size()) OpenTable(zone);
  registrants_.push_back({user.member_id, user.name, tables_[table].room_name, std::nullopt});
  return {tables_[table].room_name, ""};
}

void Tournament::OpenTable(Zone& zone) {
  Table table;
  table.room_name = name_ + "-" + std::to_string(tables_.size() + 1);
  const TableTerms terms{plan_.seats, plan_.entry_fee, "", true, plan_.starts,
                         plan_.starts + std::chrono::seconds(settings_.tournament_seconds)};
  // The referee shares ownership of this tournament, so the tournament must itself be held by a
  // shared_ptr. Close breaks the cycle by clearing tables_.
  table.referee = std::make_shared<Referee>(server_, *this, settings_, store_, terms, shared_from_this());
  table.room = server_.CreateRoom(zone, RoomOptions{table.room_name, plan_.seats, 0, "", false, table.referee});
  if (!table.room) throw std::logic_error("the room of a tournament's table exists already: " + table.room_name);
  // Posted before the table joins tables_, so the referee's Start is queued ahead of its match or
  // closing.
  AtTable(table, [room = table.room](Referee& referee) { referee.Start(room); });
  tables_.push_back(std::move(table));
}

void Tournament::StartIfDue(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (state_ != State::kOpen || now < plan_.starts) return;
  if (!Filled()) return Refund(kUnfilled);
  state_ = State::kRunning;
  LogLine(name_ + " (" + plan_.key + "): started with " + std::to_string(registrants_.size()) + " members at " +
          std::to_string(tables_.size()) + " tables");
  for (const Table& table : tables_) {
    std::vector<Referee::Entrant> entrants;
    for (const Registrant& r : registrants_)
      if (r.room == table.room_name) entrants.push_back({r.member, r.name});
    AtTable(table, [entrants](Referee& referee) { referee.BeginTournamentMatch(entrants); });
  }
}

bool Tournament::Filled() const {
  const auto count = static_cast<std::int64_t>(registrants_.size());
  // Fewer than plan_.players may play: with 4 seats, a fee of 250 and prizes of 900, 4 members
  // (1000) are enough even if the plan allows 8, while 6 are not whole tables.
  return count > 0 && count % plan_.seats == 0 && plan_.PrizeTotal() <= count * plan_.entry_fee;
}

void Tournament::Refund(const std::string& why) {
  LogLine(name_ + " (" + plan_.key + "): unfilled with " + std::to_string(registrants_.size()) +
          " members; every fee goes back");
  // Without a single registration there is no escrow, so the store is not called.
  if (escrow_id_) {
    try {
      if (!store_.RefundEscrow(*escrow_id_, NowText())) LogLine(name_ + ": its escrow was not open to refund");
    } catch (const std::exception& e) {
      // It stays open; the next start of the server refunds it.
      LogLine(name_ + ": the refund failed: " + e.what());
    }
  }
  // A MatchOver that comes from these closings finds the state no longer running and changes
  // nothing.
  for (const Table& table : tables_) AtTable(table, [why](Referee& referee) { referee.CloseUnplayed(why); });
  Close();
}

void Tournament::Close() {
  state_ = State::kOver;
  // Only the tables go; registrants_ stays, since PayPlaces ranks it after this call and Admit and
  // DropStaleHolds still read it.
  tables_.clear();
}

bool Tournament::Admit(const std::string& room, std::int64_t member) {
  std::lock_guard lock(mutex_);
  // Nothing is used up, so a member who left the room is admitted again to the same table.
  return std::any_of(registrants_.begin(), registrants_.end(),
                     [&](const Registrant& r) { return r.member == member && r.room == room; });
}

int Tournament::DropStaleHolds(const std::string& room, Clock::time_point) {
  std::lock_guard lock(mutex_);
  // Counts paid registrations, present or not, and ignores the time: Register adds the registrant
  // under the same lock that opened the room, so a table's count is at least 1.
  return static_cast<int>(std::count_if(registrants_.begin(), registrants_.end(),
                                        [&](const Registrant& r) { return r.room == room; }));
}

void Tournament::MatchOver(const std::string& room, const std::vector<SeatResult>& results) {
  std::lock_guard lock(mutex_);
  if (state_ != State::kRunning) return;  // a table closed unplayed
  const auto table = std::find_if(tables_.begin(), tables_.end(), [&](const Table& t) { return t.room_name == room; });
  // A second report for the same table is dropped here, so it cannot alter points or bring on
  // another payout.
  if (table == tables_.end() || table->over) return;
  table->over = true;
  for (const SeatResult& result : results)
    for (Registrant& r : registrants_)
      if (r.member == result.member) r.points = result.points;
  if (std::all_of(tables_.begin(), tables_.end(), [](const Table& t) { return t.over; })) PayPlaces();
}

void Tournament::PayPlaces() {
  // Reached only from a running tournament, so there is at least one registrant and an escrow id,
  // which front() and the dereferences below need. This also empties tables_, so MatchOver must
  // not use its iterator afterwards.
  Close();
  // Places by points; equal points: the earlier registration first.
  std::vector<const Registrant*> ranked;
  for (const Registrant& r : registrants_) ranked.push_back(&r);
  // Ranks across all tables; a registrant without reported points counts as 0. Points of 30, 50,
  // none and 50 rank the second registrant first, then the fourth, the first and the third.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Registrant* a, const Registrant* b) { return a->points.value_or(0) > b->points.value_or(0); });
  std::vector<store::EscrowPayout> prizes;
  // Prizes beyond the number of members are not paid out, and a prize of 0 makes no payout but
  // still uses up its place.
  for (std::size_t place = 0; place < plan_.prizes.size() && place < ranked.size(); ++place)
    if (plan_.prizes[place] > 0) prizes.push_back({ranked[place]->member, plan_.prizes[place]});
  bool paid = false;
  try {
    paid = store_.SettleEscrow(*escrow_id_, prizes, ranked.front()->member, NowText());
  } catch (const std::exception& e) {
    LogLine(name_ + ": the prizes could not be paid: " + e.what());
  }
  if (paid) {
    LogLine(name_ + " (" + plan_.key + "): over; " + std::to_string(prizes.size()) + " prizes paid, first " +
            ranked.front()->name);
    return;
  }
  // Reached when settling threw or returned false: the fees are then sent back instead.
  try {
    if (!store_.RefundEscrow(*escrow_id_, NowText())) LogLine(name_ + ": its escrow was not open to refund");
  } catch (const std::exception& e) {
    LogLine(name_ + ": the refund failed: " + e.what());
  }
}

void Tournament::AtTable(const Table& table, std::function<void(Referee&)> fn) {
  // Posting, even from the room's own thread, keeps fn from running inside this call. Callers hold
  // the lock, which is not recursive, and a referee that reported back at once would block on it.
  // The captured pointers keep room and referee alive after Close.
  asio::post(table.room->shard->io(), [room = table.room, referee = table.referee, fn = std::move(fn)] {
    if (!room->removed) fn(*referee);
  });
}

}  // namespace ludo::server::match
