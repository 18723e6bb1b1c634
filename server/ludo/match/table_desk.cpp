// "JoinTable" and the seats held at filling tables; a new table is a new room with its own referee.
#include "server/ludo/match/table_desk.h"

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "protocol/match_names.h"
#include "server/core/shard.h"
#include "server/ludo/match/referee.h"
#include "server/ludo/status_answer.h"

namespace ludo::server::match {

namespace names = protocol::match;
namespace key = protocol::match::key;

namespace {

// A fee in whole units sent as a double; nothing for a fraction, a negative or a huge value.
std::optional<std::int32_t> WholeFee(std::optional<double> fee) {
  if (!fee || !std::isfinite(*fee) || *fee < 0 || *fee > std::numeric_limits<std::int32_t>::max() ||
      std::floor(*fee) != *fee)
    return std::nullopt;
  return static_cast<std::int32_t>(*fee);
}

// Tells this server's tables apart from those of an earlier run (escrows name their table).
std::string RunTag() {
  char tag[9];
  std::snprintf(tag, sizeof tag, "%08x", randombytes_random());
  return tag;
}

}  // namespace

void TableDesk::Register(GameServer& server) {
  if (Zone* zone = server.FindZone(names::kGameZone))
    zone->extension->commands.Add(names::kJoinTable, Access::kMember, [this](Request& r) { JoinTable(r); });
}

void TableDesk::JoinTable(Request& r) {
  const auto players = r.params.TryGetInt(key::kTotalPlayer);
  if (!players || (*players != 2 && *players != 4))
    return r.Reply(ludo_ext::StatusAnswer(false, "A table is for 2 or 4 players."));
  const auto fee = WholeFee(r.params.TryGetDouble(key::kEntryFee));
  if (!fee || !settings_.OffersFee(*fee))
    return r.Reply(ludo_ext::StatusAnswer(false, "This entry fee is not offered. Choose another one."));
  if (r.user->member_id == 0)
    return r.Reply(ludo_ext::StatusAnswer(false, "Log in with your account to play for money."));
  const auto member = store_.FindMemberById(r.user->member_id);
  if (!member) return r.Reply(ludo_ext::StatusAnswer(false, "Your account could not be found. Please log in again."));
  if (member->amount < *fee)
    return r.Reply(ludo_ext::StatusAnswer(false, "Insufficient fund: your balance is below the entry fee."));
  std::string refusal;
  const std::string room = GiveSeat(r.server, *r.user->zone, member->id, *players, *fee, &refusal);
  if (room.empty()) return r.Reply(ludo_ext::StatusAnswer(false, refusal));
  protocol::ParamObject answer = ludo_ext::StatusAnswer(true, "");
  answer.PutUtfString(key::kGameName, room);
  r.Reply(answer);
}

std::string TableDesk::GiveSeat(GameServer& server, Zone& zone, std::int64_t member, std::int32_t players,
                                std::int32_t fee, std::string* refusal) {
  const auto now = Clock::now();
  std::lock_guard lock(mutex_);
  if (auto seated = table_of_.find(member); seated != table_of_.end()) {
    auto table = filling_.find(seated->second);
    if (table == filling_.end()) return seated->second;  // its match is on: it goes back to it
    if (table->second.players == players && table->second.fee == fee) return seated->second;
    *refusal = "You are already waiting at another table. Leave it first.";
    return {};
  }
  for (auto& [name, table] : filling_) {
    if (table.players != players || table.fee != fee || std::ssize(table.holds) >= players) continue;
    table.holds.push_back(Hold{member, now});
    table_of_[member] = name;
    return name;
  }
  static const std::string run = RunTag();
  std::string name = "table-" + std::to_string(players) + "-" + std::to_string(fee) + "-" + run + "-" +
                     std::to_string(next_table_++);
  auto referee = std::make_shared<Referee>(server, *this, players, fee);
  auto room = server.CreateRoom(zone, RoomOptions{name, players, 0, "", false, referee});
  if (!room) {
    *refusal = "The table could not be opened. Please try again.";
    return {};
  }
  asio::post(room->shard->io(), [referee, room] { referee->Start(room); });
  filling_[name] = Table{players, fee, {Hold{member, now}}};
  table_of_[member] = name;
  return name;
}

bool TableDesk::Admit(const std::string& room, std::int64_t member) {
  std::lock_guard lock(mutex_);
  auto table = filling_.find(room);
  if (table == filling_.end()) return false;
  auto hold = std::find_if(table->second.holds.begin(), table->second.holds.end(),
                           [member](const Hold& h) { return h.member == member; });
  if (hold == table->second.holds.end()) return false;
  hold->taken = true;
  return true;
}

void TableDesk::Release(const std::string& room, std::int64_t member) {
  std::lock_guard lock(mutex_);
  if (auto seated = table_of_.find(member); seated != table_of_.end() && seated->second == room) table_of_.erase(seated);
  if (auto table = filling_.find(room); table != filling_.end())
    std::erase_if(table->second.holds, [member](const Hold& h) { return h.member == member; });
}

bool TableDesk::DropStaleHolds(const std::string& room, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  auto table = filling_.find(room);
  if (table == filling_.end()) return false;
  const auto limit = std::chrono::seconds(settings_.seat_hold_seconds);
  std::erase_if(table->second.holds, [&](const Hold& h) {
    const bool stale = !h.taken && now - h.since > limit;
    if (stale) table_of_.erase(h.member);
    return stale;
  });
  if (!table->second.holds.empty()) return false;
  filling_.erase(table);
  return true;
}

void TableDesk::StartPlaying(const std::string& room) {
  std::lock_guard lock(mutex_);
  filling_.erase(room);
}

void TableDesk::MatchOver(const std::string& room, const std::vector<std::int64_t>& members) {
  std::lock_guard lock(mutex_);
  for (std::int64_t member : members)
    if (auto seated = table_of_.find(member); seated != table_of_.end() && seated->second == room) table_of_.erase(seated);
}

}  // namespace ludo::server::match
