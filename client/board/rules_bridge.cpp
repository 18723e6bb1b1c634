// The board's components as the shared rules see them: token positions, the random source, a move replayed.
#include "client/board/rules_bridge.h"

#include <algorithm>

#include "client/board/board_colors.h"

namespace ludo {

int PathIndexOf(const Tokens& token) {
  return token.isOpen ? std::clamp(token.currentIndex, rules::kYardIndex, rules::kHomeIndex) : rules::kYardIndex;
}

namespace {
void Fill(rules::BoardState& board, const Player& seat) {
  for (std::size_t t = 0; t < seat.tokens.size() && t < rules::kTokensPerSeat; ++t)
    board.Set(ToRules(seat.color_), static_cast<int>(t), PathIndexOf(*seat.tokens[t]));
}
}  // namespace

rules::BoardState BoardOf(std::span<Player* const> seats) {
  rules::BoardState board;
  for (const Player* seat : seats) Fill(board, *seat);
  return board;
}

rules::TokenSet LegalFor(const Player& seat, int roll) {
  rules::BoardState board;
  Fill(board, seat);
  return rules::LegalTokens(board, ToRules(seat.color_), roll);
}

rules::MoveOutcome ReplayMove(std::span<Player* const> seats, const Player& mover, const Tokens& token, int roll) {
  rules::BoardState before = BoardOf(seats);
  // The moving token counts as out already, even in the moment between its opening and its press
  // recording it as open.
  const int to = std::clamp(token.currentIndex, rules::kStartIndex, rules::kHomeIndex);
  const int from = std::max(rules::kYardIndex, to - roll);  // the inverse of rules::Destination
  const auto found = std::find(mover.tokens.begin(), mover.tokens.end(), &token);
  const int index = static_cast<int>(found - mover.tokens.begin());
  before.Set(ToRules(mover.color_), index, from);
  return rules::ApplyMove(before, ToRules(mover.color_), index, roll);
}

}  // namespace ludo
