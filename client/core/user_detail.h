// UserDetail: the member record the game server sends as JSON text in the account and lobby answers.
#pragma once

#include <string>

#include "client/platform/json_mapper.h"

namespace ludo {

// Holds a member's record and ties each field to its JSON key. Map hands the fields one by one to
// the JsonFields object under keys spelled exactly like the members, so a new field needs both a
// declaration and a line in Map. Numbers start at 0 and flags at false.
struct UserDetail {
  std::string username;
  std::string name;
  std::string profile;
  std::string email;
  std::string deviceType;
  std::string deviceId;
  std::string lastLoginTime;
  std::string signUpDateTime;
  int signUpDate = 0;
  // A whole number here, while UserData::amount is a double.
  int amount = 0;
  int totalGames = 0;
  int gameWon = 0;
  bool activeStatus = false;
  int bonusDiff = 0;
  std::string bonusCollectTime;
  bool otpVerified = false;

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
    f("bonusDiff", bonusDiff);
    f("bonusCollectTime", bonusCollectTime);
    f("otpVerified", otpVerified);
  }
};

}  // namespace ludo
