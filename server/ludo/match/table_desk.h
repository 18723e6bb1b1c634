// The tables still filling and the seats held at them: "JoinTable" and "JoinPrivateTable" hand out seats here, the referees take them up.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/core/game_server.h"
#include "server/ludo/match/code_throttle.h"
#include "server/ludo/match/match_settings.h"
#include "server/ludo/match/table_host.h"
#include "server/store/member_store.h"

namespace ludo::server::match {

// Shared by every io thread: "JoinTable" runs on the asker's thread, each referee on its room's. One lock
// guards the tables, the member index, the private codes and the code throttle, held only while they are
// read or changed (never over a store call or a message), so a seat is given and taken in one step.
class TableDesk final : public TableHost {
 public:
  TableDesk(store::MemberStore& store, MatchSettings settings)
      : store_(store), settings_(settings), throttle_(settings.private_code_tries_per_minute) {}

  // Adds "JoinTable" and "JoinPrivateTable" to the game zone.
  void Register(GameServer& server);

  // ---- TableHost, for the referee of a table on its room's thread ----
  bool Admit(const std::string& room, std::int64_t member) override;
  void Release(const std::string& room, std::int64_t member) override;
  int DropStaleHolds(const std::string& room, Clock::time_point now) override;
  void StartPlaying(const std::string& room) override;
  void MatchOver(const std::string& room, const std::vector<SeatResult>& results) override;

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
    std::string code;  // a private table's; empty for a public one
    std::vector<Hold> holds;
  };
  // What a member asks for: a seat at a public table of that kind, a new private table, or the private
  // table of a code.
  struct Ask {
    std::int32_t players = 0;
    std::int32_t fee = 0;
    bool create_private = false;
    std::string code;
  };
  void JoinTable(Request& request);
  void JoinPrivateTable(Request& request);
  // The member's balance covers the fee; otherwise the refusal is sent and false returned.
  bool CanPay(Request& request, std::int32_t fee);
  void AnswerSeat(Request& request, const std::string& room, const std::string& refusal);
  // The room name of a seat for the member; empty with *refusal set when refused. Called with the lock held.
  std::string GiveSeat(GameServer& server, Zone& zone, std::int64_t member, const Ask& ask, std::string* refusal);
  std::string OpenTable(GameServer& server, Zone& zone, std::int64_t member, const Ask& ask, std::string* refusal);
  // A code no open table has. Called with the lock held.
  std::string UnusedCode() const;
  // Forgets a table that filled or closed, and its code once its match is over. Called with the lock held.
  void ForgetCode(const std::string& room);

  store::MemberStore& store_;
  const MatchSettings settings_;
  std::mutex mutex_;
  std::unordered_map<std::string, Table> filling_;          // by room name
  std::unordered_map<std::int64_t, std::string> table_of_;  // member → room of its table (filling or playing)
  std::unordered_map<std::string, std::string> private_rooms_;  // code → room of an open private table
  std::unordered_map<std::string, std::string> code_of_;        // room → its code, while open
  CodeThrottle throttle_;
  std::uint64_t next_table_ = 1;
};

}  // namespace ludo::server::match
