// Records and command names of the lobby's game-server exchanges: the member record, rewards and leaderboard.
#pragma once

#include <string>

#include "client/platform/json_mapper.h"

namespace ludo {

namespace lobby_commands {
inline constexpr const char* kGetUserDetail = "GetUserDetail";  // answer: "userData", a UserDetail JSON object
inline constexpr const char* kGetRewards = "GetRewards";        // answer: "status", "message"
inline constexpr const char* kLeaderBoard = "LeaderBoard";      // answer: "user", one record JSON per row
inline constexpr const char* kJoinTournament = "JoinTournament";  // the lobby reads "s" and "m"
}  // namespace lobby_commands

// One row of the "LeaderBoard" answer; the field names are the JSON keys. The ranking shows name, amount
// and profile; the server leaves the other members' private fields empty.
struct LeaderBoardLoadData {
  std::string username;
  std::string name;
  std::string profile;
  std::string email;
  std::string deviceType;
  std::string deviceId;
  std::string lastLoginTime;
  std::string signUpDateTime;
  int signUpDate = 0;
  int amount = 0;
  int totalGames = 0;
  int gameWon = 0;
  bool activeStatus = false;

  void Map(JsonFields& f) {
    f("username", username);
    f("name", name);
    f("profile", profile);
    f("email", email);
    f("deviceType", deviceType);
    f("deviceId", deviceId);
    f("lastLoginTime", lastLoginTime);
    f("signUpDateTime", signUpDateTime);
    f("signUpDate", signUpDate);
    f("amount", amount);
    f("totalGames", totalGames);
    f("gameWon", gameWon);
    f("activeStatus", activeStatus);
  }
};

}  // namespace ludo
