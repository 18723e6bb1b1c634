// GameController: what the board asks of the Match (a seat's roll, its offer, resuming from a position) and the
// Match's board laid out on the seats.
#include "client/board/game_controller.h"
#include "client/board/player_profile.h"
#include "client/board/rules_bridge.h"

namespace ludo {

// A seat's request is answered only after its index in currentPlayers matches the Match's turn
// seat; otherwise the answer is empty and the Match stays as it was. A local roll passes through
// here in order: RollFor draws the number, PlayRoll plays it and returns the legal tokens, and
// Offer reads them again while the Match awaits a choice.
int GameController::SeatIndexOf(const Player& seat) const {
  for (std::size_t i = 0; i < currentPlayers.size(); ++i)
    if (currentPlayers[i] == &seat) return static_cast<int>(i);
  return -1;
}

std::optional<int> GameController::RollFor(Player& seat) {
  if (!match_ || SeatIndexOf(seat) != match_->turn_seat()) return std::nullopt;
  RulesRandom random;
  const std::optional<int> number = match_->DrawRoll(random);
  if (number && seat.profile) seat.profile->sixCount = match_->sixes_this_turn();
  return number;
}

std::optional<rules::TokenSet> GameController::PlayRoll(const Player& seat, int number) {
  // The number must be the one the Match holds, so a stale number is refused before the Match
  // changes.
  if (!match_ || SeatIndexOf(seat) != match_->turn_seat() || match_->number() != number) return std::nullopt;
  const std::optional<rules::RollOutcome> roll = match_->PlayRoll();
  if (!roll) return std::nullopt;
  return roll->legal;
}

rules::TokenSet GameController::Offer(const Player& seat, int number) const {
  if (!match_ || match_->phase() != rules::Phase::kAwaitChoice || SeatIndexOf(seat) != match_->turn_seat() ||
      match_->number() != number)
    return {};
  return match_->legal();
}

void GameController::ResumeFrom(const rules::BoardState& board) {
  if (!match_) return;
  const rules::SeatList seats = match_->seats();
  const int turn = match_->turn_seat();
  const rules::CaptureRule rule = match_->capture_rule();
  // A colour without a seat keeps BoardState's default index, whatever `board` holds for it.
  rules::BoardState inPlay;
  for (int seat = 0; seat < seats.Count(); ++seat) {
    const int color = rules::ColorIndex(seats.At(seat));
    inPlay.index[color] = board.index[color];
  }
  // This replaces the old Match, so its seats, turn and rule are taken out first; a number drawn
  // there is not passed on.
  match_.emplace(seats, turn, inPlay, rule);
  if (PlayerProfile* panel = currentPlayers[turn]->profile) panel->sixCount = match_->sixes_this_turn();
  ShowMatchBoard();
}

void GameController::ShowMatchBoard() {
  for (Player* seat : currentPlayers) ShowPositions(*seat, match_->board());
}

}  // namespace ludo
