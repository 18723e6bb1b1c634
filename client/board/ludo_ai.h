// LudoAI: the computer seat's choice among its playable tokens: the random player, or the strong one by setting.
#pragma once

#include "rules/board_state.h"

namespace ludo {

class Player;

class LudoAI {
 public:
  // One of `candidates` (a token index of `seat`) for `roll`: drawn uniformly among them, or, when
  // UserData::strongComputer is set, the strong player's choice on the Match's board under its capture rule.
  static int ChooseToken(Player& seat, rules::TokenSet candidates, int roll);
};

}  // namespace ludo
