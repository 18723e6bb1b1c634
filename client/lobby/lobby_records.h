// Records and command names of the lobby's game-server exchanges: the member record, rewards and leaderboard.
#pragma once

#include <string>

#include "client/core/user_detail.h"

namespace ludo {

namespace lobby_commands {
inline constexpr const char* kGetUserDetail = "GetUserDetail";  // answer: "userData", a UserDetail JSON object
inline constexpr const char* kGetRewards = "GetRewards";        // answer: "status", "message"
// The lobby's log-out: the server revokes the session token this connection logged in with (the zone
// logout of the client's own re-login does not). Sent just before the connection is closed; not awaited.
inline constexpr const char* kEndSession = "EndSession";          // answer: "status", "message"
inline constexpr const char* kLeaderBoard = "LeaderBoard";        // answer: "user", one record JSON per row
inline constexpr const char* kJoinTournament = "JoinTournament";  // the lobby reads "s" and "m"
}  // namespace lobby_commands

// One row of the "LeaderBoard" answer: the member record, of which the ranking shows name, amount and
// profile (the server leaves the other members' private fields empty and sends no reward state).
using LeaderBoardLoadData = UserDetail;

}  // namespace ludo
