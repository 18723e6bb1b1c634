// The online kinds of the board's token, seat, dice panel and square: the server decides, the client reports.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/board/player.h"
#include "client/board/player_profile.h"
#include "client/board/tokens.h"
#include "client/board/waypoint.h"

namespace ludo {

class Tokens_Multiplayer : public Tokens {
 public:
  static constexpr float kPlayableScale = 1.1f;

  // Replays another member's announced move ("user" and "Token" changed together).
  void OnUserVariableUpdated(const std::shared_ptr<gameclient::User>& user_,
                             const std::vector<std::string>& userVariable) override;
  // The local member's press: announces the move and walks the server's step count.
  void OnTokenClick() override;
  // Marks the token playable: the server's list decides, no squares are checked here.
  void OnPlayerble() override;
  // Writes "Token" and "user" when `username` is the local member's.
  void MoveToken(int tokenValue_, const std::string& username);

 private:
  // Walks `steps` along the path; false when the move cannot happen (more steps than squares ahead).
  bool Walk(int steps);
};

class Player_Multiplayer : public Player {
 public:
  void UpdateTokenValue(int tokenValue, int count, const std::string& username) override;
  void SetMoveParent(Tokens* token_) override;
  void CheckPlayerPoint(bool isIn) override;
};

class PlayerProfile_Multiplayer : public PlayerProfile {
 public:
  void OnDiceClick() override;
  void OnShiftTurn() override;
  void GetDiceNumber();
};

class Waypoints_Multiplayer : public Waypoint {
 public:
  using Waypoint::Waypoint;
};

}  // namespace ludo
