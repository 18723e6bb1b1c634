// UserData: the process-wide record of who uses the client and which match was chosen; never stored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/core/enums.h"
#include "client/core/user_detail.h"
#include "client/platform/static_state.h"
#include "client/platform/texture.h"

namespace ludo {

class UserData {
 public:
  static inline std::optional<std::string> userId;  // nothing writes it; requests name the member by username
  static inline std::optional<std::string> name;
  static inline std::string username;
  static inline double amount = 0;
  static inline std::optional<std::string> email;
  static inline std::optional<std::string> avatar;
  static inline std::string userType;
  static inline TokenColor tokenColor = TokenColor::RED;
  static inline TotalPlayer totalPlayer = TotalPlayer::TWO;
  static inline std::optional<std::string> roomToJoin;
  static inline bool isLocal = false;
  static inline bool isCom = false;
  static inline bool fromOnline = false;
  static inline Sprite playerAvatar;
  static inline std::optional<UserDetail> userdetail;
  static inline bool enableNotch = false;
  static inline std::vector<std::string> locaPlayerNames;
  // The scene a local match returns to: "Lobby", or "Login" for a match played without an account.
  static inline std::string homeScene = "Lobby";

  // Who plays each seat of a local match, in seat order (human unless chosen otherwise on the setup screen).
  static inline std::vector<PlayerType> localSeatTypes{PlayerType::Player, PlayerType::Player, PlayerType::Player,
                                                       PlayerType::Player};
  // How computer seats of a local match play: the level chosen on the setup screen; before any choice,
  // Strong when the strong-computer setting is on, else Random.
  static inline ComputerLevel computerLevel = ComputerLevel::Random;

  // The API key of the account web service (a setting): never logged or shown.
  static const std::string& secretKey() { return secretKey_; }
  static void secretKey(std::string key) { secretKey_ = std::move(key); }
  // The fixed bearer credential nothing reads; ships empty.
  static const std::string& token() { return token_; }
  static void token(std::string t) { token_ = std::move(t); }

  // Back to the start-up values (test fixtures).
  static void Reset();

 private:
  static inline std::string secretKey_;
  static inline std::string token_;
};

// Registered from the header: every program that uses the user state also resets it between tests.
inline const bool kUserDataResetRegistered = StaticState::Register([] { UserData::Reset(); });

}  // namespace ludo
