// The tables still filling and the seats held at them: "JoinTable" hands out seats here, the referees take them up.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/game_server.h"
#include "server/ludo/match/match_settings.h"
#include "server/store/member_store.h"

namespace ludo::server::match {

// Shared by every io thread: "JoinTable" runs on the asker's thread, each referee on its room's. One lock
// guards the tables and the member index, held only while they are read or changed (never over a store
// call or a message), so a seat is given and taken in one step.
class TableDesk {
 public:
  using Clock = std::chrono::steady_clock;

  TableDesk(store::MemberStore& store, MatchSettings settings) : store_(store), settings_(settings) {}

  // Adds "JoinTable" to the game zone.
  void Register(GameServer& server);

  // ---- For the referee of a table, on its room's thread ----
  // Whether the member holds a seat at the filling table of that room; the seat is then taken.
  bool Admit(const std::string& room, std::int64_t member);
  // The member gives its seat up (left the filling room, could not pay, or its match ended for it).
  void Release(const std::string& room, std::int64_t member);
  // Drops the seats given longer ago than the hold time and never taken; true when the table is then
  // empty (nobody holds or took a seat), in which case it is forgotten.
  bool DropStaleHolds(const std::string& room, Clock::time_point now);
  // The table is full and paid: it is no longer offered; its members stay known as seated there.
  void StartPlaying(const std::string& room);
  // The match is over: none of its members is seated there any more.
  void MatchOver(const std::string& room, const std::vector<std::int64_t>& members);

  const MatchSettings& settings() const { return settings_; }
  store::MemberStore& store() { return store_; }

 private:
  struct Hold {
    std::int64_t member = 0;
    Clock::time_point since;
    bool taken = false;
  };
  struct Table {
    std::int32_t players = 0;
    std::int32_t fee = 0;
    std::vector<Hold> holds;
  };
  void JoinTable(Request& request);
  // The room name of a seat for the member at a table of that kind; empty with *refusal set when refused.
  std::string GiveSeat(GameServer& server, Zone& zone, std::int64_t member, std::int32_t players, std::int32_t fee,
                       std::string* refusal);

  store::MemberStore& store_;
  const MatchSettings settings_;
  std::mutex mutex_;
  std::unordered_map<std::string, Table> filling_;          // by room name
  std::unordered_map<std::int64_t, std::string> table_of_;  // member → room of its table (filling or playing)
  std::uint64_t next_table_ = 1;
};

}  // namespace ludo::server::match
