// GameController: the check after every move (captures, finishers, the end of the match, extra rolls) and the
// send-back.
#include <utility>

#include "client/board/board_colors.h"
#include "client/board/board_events.h"
#include "client/board/game_controller.h"
#include "client/board/player_profile.h"
#include "client/board/rules_bridge.h"
#include "client/board/token_nodes.h"
#include "client/common/audio_player.h"
#include "client/platform/log.h"

namespace ludo {

void GameController::CheckPlayerOnSamePoint(Player* turnPlayer_, int /*currentWayPointIndex*/, bool isIn) {
  // The local referee asks the rules about the move itself (the mover's moved token), so the place
  // the seat reports is not needed here.
  GameController* controller = instance();
  if (controller && turnPlayer_) controller->CheckMove(*turnPlayer_, isIn);
}

void GameController::CheckMove(Player& mover, bool isIn) {
  Tokens* moved = mover.playableToken;
  if (moved == nullptr) return;
  const rules::MoveOutcome move = ReplayMove(currentPlayers, mover, *moved, mover.diceNum());
  if (move.to_index != moved->currentIndex || move.reached_home != isIn) {
    Log("Move check: the board has token " + std::to_string(moved->tokenValue) + " of " + mover.key + " on " +
        std::to_string(moved->currentIndex) + ", the rules on " + std::to_string(move.to_index));
  }
  // 1. Every token the rules capture is marked and walks back (see docs/local-match.md).
  std::vector<std::pair<std::vector<Node*>, Tokens*>> captured;
  for (const rules::Capture& capture : move.Captured()) {
    for (Player* seat : currentPlayers) {
      if (ToRules(seat->color_) != capture.color || seat->key == mover.key) continue;
      Tokens* token = seat->tokens[capture.token];
      captured.emplace_back(token->ResetPosition(), token);
    }
  }
  // 2.
  for (Player* seat : currentPlayers)
    for (Tokens* token : seat->tokens) token->MakeInteractable(true);
  // 3.
  if (move.seat_finished) {
    ++winnerCount;
    mover.isWinner(true);
    mover.rank = winnerCount;
    OnPlayerWin.Invoke(mover.username(), winnerCount, mover.color_);
    ShifTurn();
  }
  // 4.
  if (winnerCount >= static_cast<int>(currentPlayers.size()) - 1) {
    ShifTurn();
    isGameOver = true;
    BoardEvents::moveSettled.Invoke(mover);
    return;
  }
  // 5.
  if (!captured.empty()) {
    sendBacksRunning_ = static_cast<int>(captured.size());
    sendBackEarnsRoll_ = move.extra_roll;
    for (auto& [points, token] : captured) StartRoutine(Anim(std::move(points), token, &mover));
    return;
  }
  // 6.
  ContinueTurn(mover, move.extra_roll);
}

void GameController::ContinueTurn(Player& mover, bool again) {
  mover.OnResetOnTurn();
  if (mover.profile && mover.profile->diceButton) mover.profile->diceButton->interactable(true);
  BoardEvents::moveSettled.Invoke(mover);
  // Restarting last lets a computer seat's turn start make its dice button non-reacting again.
  if (again) RestartTurn();
  else ShifTurn();
}

Routine GameController::Anim(std::vector<Node*> points, Tokens* token, Player* turnPlayer_) {
  co_await NextFrame{};
  LiftToken(token->node(), moveParent);
  for (std::size_t i = points.size(); i-- > 0;) {
    posAnim.emplace(token->node(), token->node()->position(), points[i]->position(), kSendBackSeconds, false);
    AudioPlayer::PlaySFX("cut");
    co_await WaitForSeconds{kSendBackSeconds};
  }
  OnResetToken(token);
  FinishSendBack(*turnPlayer_);
}

void GameController::FinishSendBack(Player& mover) {
  if (--sendBacksRunning_ > 0) return;
  ContinueTurn(mover, sendBackEarnsRoll_);
}

}  // namespace ludo
