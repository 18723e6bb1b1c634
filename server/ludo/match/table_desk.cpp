// "JoinTable", "JoinPrivateTable" and the seats held at filling tables; a new table is a new room with its own referee.
#include "server/ludo/match/table_desk.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "protocol/match_names.h"
#include "server/core/shard.h"
#include "server/ludo/match/private_code.h"
#include "server/ludo/match/referee.h"
#include "server/ludo/status_answer.h"

namespace ludo::server::match {

namespace names = protocol::match;
namespace key = protocol::match::key;

namespace {

// A fee in whole units sent as a double; nothing for a fraction, a negative or a huge value.
std::optional<std::int32_t> WholeFee(std::optional<double> fee) {
  // The range is checked before the cast because converting a double outside the int32 range is
  // undefined. The upper limit itself still passes, as does 0; 2.5 fails because its floor is 2.
  if (!fee || !std::isfinite(*fee) || *fee < 0 || *fee > std::numeric_limits<std::int32_t>::max() ||
      std::floor(*fee) != *fee)
    return std::nullopt;
  return static_cast<std::int32_t>(*fee);
}

// Tells this server's tables apart from those of an earlier run (escrows name their table).
std::string RunTag() {
  // Eight hex digits and the terminating zero.
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", randombytes_random());
  return tag;
}

// JoinPrivateTable compares a refusal with the first three texts to decide whether the try counts
// as a wrong code, so GiveSeat has to hand them back unchanged.
constexpr const char* kCodeUnknown = "No open private table has this code.";
constexpr const char* kCodeFull = "This private table is full.";
constexpr const char* kCodeStarted = "This private table has already started.";
constexpr const char* kCodeThrottled = "Too many wrong codes. Try again in a minute.";

}  // namespace

// The handlers capture this desk by pointer, so it has to live as long as the zone can call them.
// Without the game zone nothing is registered.
void TableDesk::Register(GameServer& server) {
  if (Zone* zone = server.FindZone(names::kGameZone)) {
    zone->extension->commands.Add(names::kJoinTable, Access::kMember, [this](Request& r) { JoinTable(r); });
    zone->extension->commands.Add(names::kJoinPrivateTable, Access::kMember,
                                  [this](Request& r) { JoinPrivateTable(r); });
  }
}

void TableDesk::JoinTable(Request& r) {
  const bool create_private = r.params.TryGetBool(key::kIsPrivate).value_or(false);
  const auto players = r.params.TryGetInt(key::kTotalPlayer);
  // A missing player count also differs from 4, so a private request without one is refused here.
  if (create_private && players != 4) return r.Reply(ludo_ext::StatusAnswer(false, "A private table is for 4 players."));
  if (!players || (*players != 2 && *players != 4))
    return r.Reply(ludo_ext::StatusAnswer(false, "A table is for 2 or 4 players."));
  const auto fee = WholeFee(r.params.TryGetDouble(key::kEntryFee));
  if (!fee || !settings_.OffersFee(*fee))
    return r.Reply(ludo_ext::StatusAnswer(false, "This entry fee is not offered. Choose another one."));
  // The store is read before the lock is taken, so a slow lookup does not hold up the other
  // tables. CanPay has already replied when it returns false.
  if (!CanPay(r, *fee)) return;
  std::string refusal, room;
  {
    std::lock_guard lock(mutex_);
    room = GiveSeat(r.server, *r.user->zone, r.user->member_id, Ask{*players, *fee, create_private, ""}, &refusal);
  }
  AnswerSeat(r, room, refusal);
}

// Locks twice: first to check the throttle and learn the table's fee, then to take the seat. The
// balance is read between the two, and since the table may start or fill up meanwhile, GiveSeat
// looks the code up again.
void TableDesk::JoinPrivateTable(Request& r) {
  const std::string code = TypedCode(r.params.GetUtfString(key::kPrivateCode));
  if (r.user->member_id == 0)
    return r.Reply(ludo_ext::StatusAnswer(false, "Log in with your account to play for money."));
  const auto now = Clock::now();
  std::optional<std::int32_t> fee;
  {
    std::lock_guard lock(mutex_);
    // Returning here leaves the try uncounted, so asking while throttled adds nothing to the
    // count.
    if (!throttle_.Allows(r.user->member_id, now)) return AnswerSeat(r, "", kCodeThrottled);
    if (auto room = private_rooms_.find(code); room != private_rooms_.end())
      if (auto table = filling_.find(room->second); table != filling_.end()) fee = table->second.fee;
  }
  // An unknown or started table is refused below, under the lock, where the code is counted as wrong.
  if (fee && !CanPay(r, *fee)) return;
  std::string refusal, room;
  {
    std::lock_guard lock(mutex_);
    room = GiveSeat(r.server, *r.user->zone, r.user->member_id, Ask{4, fee.value_or(0), false, code}, &refusal);
    // A full or started table counts like an unknown code; being refused for waiting at another
    // table does not.
    if (room.empty() && (refusal == kCodeUnknown || refusal == kCodeFull || refusal == kCodeStarted))
      throttle_.CountWrong(r.user->member_id, now);
  }
  AnswerSeat(r, room, refusal);
}

// Sends the refusal itself, so a caller just returns on false. The balance is only read, not
// reserved, and may change before the fee is collected. A balance equal to the fee is enough.
bool TableDesk::CanPay(Request& r, std::int32_t fee) {
  if (r.user->member_id == 0) {
    r.Reply(ludo_ext::StatusAnswer(false, "Log in with your account to play for money."));
    return false;
  }
  const auto member = store_.FindMemberById(r.user->member_id);
  if (!member) {
    r.Reply(ludo_ext::StatusAnswer(false, "Your account could not be found. Please log in again."));
    return false;
  }
  if (member->amount < fee) {
    r.Reply(ludo_ext::StatusAnswer(false, "Insufficient fund: your balance is below the entry fee."));
    return false;
  }
  return true;
}

void TableDesk::AnswerSeat(Request& r, const std::string& room, const std::string& refusal) {
  if (room.empty()) return r.Reply(ludo_ext::StatusAnswer(false, refusal));
  protocol::ParamObject answer = ludo_ext::StatusAnswer(true, "");
  answer.PutUtfString(key::kGameName, room);
  r.Reply(answer);
}

// The caller must hold mutex_. Returns the room's name, or an empty string with the refusal set. A
// member's present seat is looked at first, so that nobody is given seats at two tables.
std::string TableDesk::GiveSeat(GameServer& server, Zone& zone, std::int64_t member, const Ask& ask,
                                std::string* refusal) {
  const auto now = Clock::now();
  if (auto seated = table_of_.find(member); seated != table_of_.end()) {
    auto table = filling_.find(seated->second);
    // StartPlaying removes the table from filling_ but leaves table_of_, so a seat without a
    // filling table means a running match.
    if (table == filling_.end()) return seated->second;  // its match is on: it goes back to it
    const Table& at = table->second;
    // A repeated request gets the same room back, and its hold keeps its first time. For example,
    // a member waiting at a public table for 2 with fee 50 may ask for that again, but asking for
    // 4 players is refused.
    const bool same = !ask.code.empty()   ? at.code == ask.code
                      : ask.create_private ? !at.code.empty() && at.fee == ask.fee
                                           : at.code.empty() && at.players == ask.players && at.fee == ask.fee;
    if (same) return seated->second;
    *refusal = "You are already waiting at another table. Leave it first.";
    return {};
  }
  if (!ask.code.empty()) {
    const auto room = private_rooms_.find(ask.code);
    // The comma sets the refusal first, then yields the empty string to return.
    if (room == private_rooms_.end()) return *refusal = kCodeUnknown, std::string{};
    const auto table = filling_.find(room->second);
    // The code outlives the filling stage until MatchOver, which is how a started table is told
    // from an unknown code.
    if (table == filling_.end()) return *refusal = kCodeStarted, std::string{};
    // Holds count as seats before their members arrive, so a table cannot be promised to more
    // members than it has places.
    if (std::ssize(table->second.holds) >= table->second.players) return *refusal = kCodeFull, std::string{};
    table->second.holds.push_back(Hold{member, now});
    table_of_[member] = room->second;
    return room->second;
  }
  if (!ask.create_private)
    for (auto& [name, table] : filling_) {
      if (!table.code.empty() || table.players != ask.players || table.fee != ask.fee ||
          std::ssize(table.holds) >= ask.players)
        continue;
      table.holds.push_back(Hold{member, now});
      table_of_[member] = name;
      return name;
    }
  return OpenTable(server, zone, member, ask, refusal);
}

std::string TableDesk::OpenTable(GameServer& server, Zone& zone, std::int64_t member, const Ask& ask,
                                 std::string* refusal) {
  // Drawn once per process. The counter then keeps names apart within the run, as in
  // "table-2-50-", the tag and "-7".
  static const std::string run = RunTag();
  std::string name = std::string(ask.create_private ? "private-" : "table-") + std::to_string(ask.players) + "-" +
                     std::to_string(ask.fee) + "-" + run + "-" + std::to_string(next_table_++);
  TableTerms terms{ask.players, ask.fee, ask.create_private ? UnusedCode() : ""};
  // No owner is passed for the host, so the referee has only a reference to this desk, which must
  // outlive it.
  auto referee = std::make_shared<Referee>(server, *this, settings_, store_, terms);
  auto room = server.CreateRoom(zone, RoomOptions{name, ask.players, 0, "", false, referee});
  // No map has been changed yet, so there is nothing to undo.
  if (!room) {
    *refusal = "The table could not be opened. Please try again.";
    return {};
  }
  // Start must run on the room's thread. Posting also keeps it out of this call, which holds
  // mutex_; calls the referee makes back to the desk wait for that lock and then find the entries
  // below.
  asio::post(room->shard->io(), [referee, room] { referee->Start(room); });
  filling_[name] = Table{ask.players, ask.fee, terms.private_code, {Hold{member, Clock::now()}}};
  table_of_[member] = name;
  if (terms.IsPrivate()) {
    private_rooms_[terms.private_code] = name;
    code_of_[name] = terms.private_code;
  }
  return name;
}

// Codes of running matches are still in private_rooms_, so they are not handed out again. The
// caller holds mutex_.
std::string TableDesk::UnusedCode() const {
  for (;;)
    if (std::string code = NewPrivateCode(); !private_rooms_.contains(code)) return code;
}

// Does nothing for a public table. The caller holds mutex_.
void TableDesk::ForgetCode(const std::string& room) {
  if (auto code = code_of_.find(room); code != code_of_.end()) {
    private_rooms_.erase(code->second);
    code_of_.erase(code);
  }
}

bool TableDesk::Admit(const std::string& room, std::int64_t member) {
  std::lock_guard lock(mutex_);
  auto table = filling_.find(room);
  if (table == filling_.end()) return false;
  auto hold = std::find_if(table->second.holds.begin(), table->second.holds.end(),
                           [member](const Hold& h) { return h.member == member; });
  if (hold == table->second.holds.end()) return false;
  // From now on the hold no longer expires in DropStaleHolds.
  hold->taken = true;
  return true;
}

// The member may already sit at another table, so its entry goes only if it still names this room.
// A table left without holds stays open until DropStaleHolds removes it.
void TableDesk::Release(const std::string& room, std::int64_t member) {
  std::lock_guard lock(mutex_);
  if (auto seated = table_of_.find(member); seated != table_of_.end() && seated->second == room) table_of_.erase(seated);
  if (auto table = filling_.find(room); table != filling_.end())
    std::erase_if(table->second.holds, [member](const Hold& h) { return h.member == member; });
}

// Returns the holds left, or 0 when the table is not filling.
int TableDesk::DropStaleHolds(const std::string& room, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto table = filling_.find(room);
  if (table == filling_.end()) return 0;
  const auto limit = std::chrono::seconds(settings_.seat_hold_seconds);
  std::erase_if(table->second.holds, [&](const Hold& h) {
    // Exactly at the limit a hold still stands. Dropping it also clears table_of_, so the member
    // can join elsewhere.
    const bool stale = !h.taken && now - h.since > limit;
    if (stale) table_of_.erase(h.member);
    return stale;
  });
  const int held = static_cast<int>(table->second.holds.size());
  // Forgetting the empty table under the same lock keeps GiveSeat from seating anyone there
  // afterwards.
  if (held == 0) {
    filling_.erase(table);
    ForgetCode(room);
  }
  return held;
}

// Only the filling entry goes: table_of_ still leads members back to their match, and the code
// still answers as started.
void TableDesk::StartPlaying(const std::string& room) {
  std::lock_guard lock(mutex_);
  filling_.erase(room);
}

// Frees the members listed in the results, unless they have since been seated elsewhere, and
// releases the code for reuse. The erase from filling_ matters only for a table that ends without
// StartPlaying.
void TableDesk::MatchOver(const std::string& room, const std::vector<SeatResult>& results) {
  std::lock_guard lock(mutex_);
  for (const SeatResult& result : results)
    if (auto seated = table_of_.find(result.member); seated != table_of_.end() && seated->second == room)
      table_of_.erase(seated);
  filling_.erase(room);
  ForgetCode(room);
}

}  // namespace ludo::server::match
