// LudoAI: the computer seat's choice among its playable tokens, made by the shared rules' computer players.
#include "client/board/ludo_ai.h"

#include <span>

#include "client/board/board_colors.h"
#include "client/board/game_controller.h"
#include "client/board/rules_bridge.h"
#include "client/core/user_data.h"
#include "rules/computer_player.h"

namespace ludo {

int LudoAI::ChooseToken(Player& seat, rules::TokenSet candidates, int roll) {
  RulesRandom random;
  if (!UserData::strongComputer) return rules::ChooseRandomToken(candidates, random);
  Player* const alone[] = {&seat};
  const GameController* controller = GameController::instance();
  const std::span<Player* const> seats =
      controller ? std::span<Player* const>(controller->currentPlayers) : std::span<Player* const>(alone);
  return rules::ChooseStrongToken(BoardOf(seats), ToRules(seat.color_), roll, candidates, random);
}

}  // namespace ludo
