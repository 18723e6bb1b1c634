// LudoAI: the computer seat's choice among its playable tokens, by the match's computer level.
#pragma once

#include "rules/board_state.h"

namespace ludo {

class Player;

class LudoAI {
 public:
  // One of `candidates` (a token index of `seat`) for `roll`, by the controller's computer level: drawn
  // uniformly among them, the strong player's or the hard player's choice on the Match's board under its
  // capture rule.
  static int ChooseToken(Player& seat, rules::TokenSet candidates, int roll);
};

}  // namespace ludo
