// GameController: the move handed to the Match when its walk ends, and its outcome shown: send-backs, finishers,
// the end of the match, another roll or the next seat.
#include <algorithm>
#include <utility>

#include "client/board/board_events.h"
#include "client/board/game_controller.h"
#include "client/board/player_profile.h"
#include "client/board/token_nodes.h"
#include "client/common/audio_player.h"
#include "client/platform/log.h"

namespace ludo {

void GameController::CheckPlayerOnSamePoint(Player* turnPlayer_, int /*currentWayPointIndex*/, bool isIn) {
  // The Match knows the moved token and the square it reaches, so the place the seat reports is not needed.
  GameController* controller = instance();
  if (controller && turnPlayer_) controller->CheckMove(*turnPlayer_, isIn);
}

void GameController::CheckMove(Player& mover, bool isIn) {
  Tokens* moved = mover.playableToken;
  if (moved == nullptr || !match_) return;
  const auto found = std::find(mover.tokens.begin(), mover.tokens.end(), moved);
  const int token = static_cast<int>(found - mover.tokens.begin());
  // The walk shown is the choice the Match takes now: the turn clock waits for a walking token, so the
  // Match still awaits this seat's choice.
  const std::optional<rules::ChoiceOutcome> choice =
      SeatIndexOf(mover) == match_->turn_seat() ? match_->Choose(token) : std::nullopt;
  // 2. (first, so that tokens react again also after a move the Match refused)
  for (Player* seat : currentPlayers)
    for (Tokens* t : seat->tokens) t->MakeInteractable(true);
  if (!choice) {
    Log("Move check: token " + std::to_string(moved->tokenValue) + " of " + mover.key +
        " moved without the match offering it; the board shows the match's position again");
    ShowMatchBoard();
    return;
  }
  const rules::MoveOutcome& move = choice->move;
  // 1. Every token the Match captured walks back (see docs/local-match.md).
  std::vector<std::pair<std::vector<Node*>, Tokens*>> captured;
  if (move.to_index == moved->currentIndex && move.reached_home == isIn) {
    for (const rules::Capture& capture : move.Captured()) {
      Tokens* victim = currentPlayers[match_->seats().SeatOf(capture.color)]->tokens[capture.token];
      captured.emplace_back(victim->ResetPosition(), victim);
    }
  } else {
    Log("Move check: the board has token " + std::to_string(moved->tokenValue) + " of " + mover.key + " on " +
        std::to_string(moved->currentIndex) + ", the match on " + std::to_string(move.to_index) +
        "; the board shows the match's position");
    ShowMatchBoard();
  }
  // 3. The Match ranks a finisher.
  if (move.seat_finished) {
    mover.rank = match_->rank(SeatIndexOf(mover));
    mover.isWinner(true);
    OnPlayerWin.Invoke(mover.username(), mover.rank, mover.color_);
  }
  // 4.
  if (choice->next == rules::NextTurn::kMatchOver) {
    ShifTurn();
    BoardEvents::moveSettled.Invoke(mover);
    return;
  }
  const bool again = choice->next == rules::NextTurn::kSameSeat;
  // 5.
  if (!captured.empty()) {
    sendBacksRunning_ = static_cast<int>(captured.size());
    sendBackEarnsRoll_ = again;
    for (auto& [points, victim] : captured) StartRoutine(Anim(std::move(points), victim, &mover));
    return;
  }
  // 6.
  ContinueTurn(mover, again);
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
