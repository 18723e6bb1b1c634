// The lobby's member commands: "GetUserDetail", "GetRewards" (the daily reward), "LeaderBoard" and "Support".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "server/core/game_server.h"
#include "server/store/member_store.h"

namespace ludo::server::ludo_ext {

struct LobbySettings {
  std::int32_t daily_reward = 100;            // coins credited per collection
  std::int32_t support_queries_per_day = 20;  // stored per member in any 24 hours; more are refused
};

// Rows of the leaderboard answer, and the longest support query accepted (in characters).
inline constexpr std::int32_t kLeaderboardRows = 50;
inline constexpr std::size_t kMaxSupportQueryChars = 2000;

// The leaderboard's record of a member: only what the ranking shows (name, picture, balance, games);
// the user name, e-mail, device and login data stay empty, so no member learns them of another.
std::string LeaderboardRecordJson(const store::MemberRecord& member);

// Every command answers only about the caller's own account (the member bound to the connection); request
// keys never name another member. Guests are refused by the command table (members only).
class LobbyCommands {
 public:
  LobbyCommands(store::MemberStore& store, LobbySettings settings) : store_(store), settings_(settings) {}

  // Adds the four commands to both Ludo zones of the server.
  void Register(GameServer& server);

 private:
  void GetUserDetail(Request& request);
  void GetRewards(Request& request);
  void LeaderBoard(Request& request);
  void Support(Request& request);

  store::MemberStore& store_;
  LobbySettings settings_;
};

}  // namespace ludo::server::ludo_ext
