// The board's components as the shared rules see them: token positions, the random source, a position laid out.
#include "client/board/rules_bridge.h"

#include <algorithm>

#include "client/board/board_colors.h"

namespace ludo {

int PathIndexOf(const Tokens& token) {
  // A closed token counts as in the yard whatever currentIndex still holds; the clamp keeps an
  // open one's index between kYardIndex and kHomeIndex.
  return token.isOpen ? std::clamp(token.currentIndex, rules::kYardIndex, rules::kHomeIndex) : rules::kYardIndex;
}

rules::BoardState BoardOf(std::span<Player* const> seats) {
  rules::BoardState board;
  for (const Player* seat : seats)
    for (std::size_t t = 0; t < seat->tokens.size() && t < rules::kTokensPerSeat; ++t)
      board.Set(ToRules(seat->color_), static_cast<int>(t), PathIndexOf(*seat->tokens[t]));
  return board;
}

void ShowPositions(Player& seat, const rules::BoardState& board) {
  Data data;
  for (std::size_t t = 0; t < seat.tokens.size() && t < rules::kTokensPerSeat; ++t)
    data.Items.push_back({seat.tokens[t]->tokenValue, board.At(ToRules(seat.color_), static_cast<int>(t))});
  // The restore comes before the loop below, which works out each token's home flag from isOpen
  // and currentIndex.
  seat.tokenData(std::move(data));
  // Counted afresh from zero, so laying out a second position does not add to the first one's
  // total.
  seat.totalHomeCount = 0;
  for (Tokens* token : seat.tokens) {
    token->home = token->isOpen && token->currentIndex == rules::kHomeIndex;
    seat.totalHomeCount += token->home ? 1 : 0;
  }
  seat.OnResetPlayerToken();
}

}  // namespace ludo
