// SeatPlan: who plays a match on the board: the player count, the chosen colour, each seat's name and kind,
// how the computer seats play.
#pragma once

#include <string>
#include <vector>

#include "client/core/enums.h"

namespace ludo {

struct SeatPlan {
  TotalPlayer totalPlayer = TotalPlayer::TWO;
  TokenColor tokenColor = TokenColor::RED;
  std::vector<std::string> names;  // by seat in turn order; a seat without one plays as "Player<n>"
  std::vector<PlayerType> types;   // by seat in turn order; a seat without one is a person's
  ComputerLevel level = ComputerLevel::Random;

  // The local setup's choices, as the user state holds them.
  static SeatPlan FromLocalSetup();
};

}  // namespace ludo
