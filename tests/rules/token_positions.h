// Board positions written as tables in the rules tests: short colour names, tokens at path indexes.
#pragma once

#include <vector>

#include "rules/board_state.h"

namespace ludo::rules::positions {

constexpr Color R = Color::kRed;
constexpr Color B = Color::kBlue;
constexpr Color G = Color::kGreen;
constexpr Color Y = Color::kYellow;

struct TokenAt {
  Color color;
  int token;
  int index;
};

// The board with these tokens placed; every other token is in its yard.
inline BoardState BoardOf(const std::vector<TokenAt>& tokens) {
  BoardState board;
  for (const TokenAt& at : tokens) board.Set(at.color, at.token, at.index);
  return board;
}

}  // namespace ludo::rules::positions
