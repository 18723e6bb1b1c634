// LudoAI: the computer seat's choice among its playable tokens, made by the shared rules' computer players.
#include "client/board/ludo_ai.h"

#include "client/board/board_colors.h"
#include "client/board/game_controller.h"
#include "client/board/rules_bridge.h"
#include "client/core/user_data.h"
#include "rules/computer_player.h"
#include "rules/hard_player.h"

namespace ludo {

// Reads the controller's Match and computer level, then hands the candidates to one of three rules
// functions. Without a controller or a Match the choice is random, as the other two need a board.
// Player::setToken uses the result directly as an index into the seat's tokens.
int LudoAI::ChooseToken(Player& seat, rules::TokenSet candidates, int roll) {
  RulesRandom random;
  const GameController* controller = GameController::instance();
  const rules::Match* match = controller ? controller->match() : nullptr;
  const ComputerLevel level = controller ? controller->computerLevel() : ComputerLevel::Random;
  if (match == nullptr || level == ComputerLevel::Random) return rules::ChooseRandomToken(candidates, random);
  if (level == ComputerLevel::Strong)
    return rules::ChooseStrongToken(match->board(), ToRules(seat.color_), roll, candidates, random,
                                    match->capture_rule());
  // The hard player takes a seat number where the strong one takes a colour, hence SeatOf.
  return rules::ChooseHardToken(match->board(), match->seats(), match->seats().SeatOf(ToRules(seat.color_)), roll,
                                candidates, random, match->capture_rule());
}

}  // namespace ludo
