// The four-tokens-at-once searches of board_state.h against a plain loop, over every index a token can hold.
#include <gtest/gtest.h>

#include "rules/board_state.h"

namespace ludo::rules {
namespace {

TokenSet LoopAt(const BoardState& board, Color color, int index) {
  TokenSet set;
  for (int t = 0; t < kTokensPerSeat; ++t)
    if (board.At(color, t) == index) set.Add(t);
  return set;
}

TokenSet LoopAtMost(const BoardState& board, Color color, int index) {
  TokenSet set;
  for (int t = 0; t < kTokensPerSeat; ++t)
    if (board.At(color, t) <= index) set.Add(t);
  return set;
}

// Each token runs through every index 0..57 while the others hold values that sit next to it in a
// word (equal, one apart, the extremes), so a carry or borrow into a neighbouring byte would show.
TEST(TokenWord, AgreesWithALoopForEveryIndexAndNeighbour) {
  const int neighbours[] = {0, 1, 6, 51, 56, 57};
  for (int moving = 0; moving < kTokensPerSeat; ++moving) {
    for (int other : neighbours) {
      for (int at = 0; at <= kHomeIndex; ++at) {
        BoardState board;
        for (int t = 0; t < kTokensPerSeat; ++t) board.Set(Color::kGreen, t, t == moving ? at : other);
        for (int index = 0; index <= kHomeIndex; ++index) {
          ASSERT_EQ(TokensAt(board, Color::kGreen, index), LoopAt(board, Color::kGreen, index))
              << "token " << moving << " at " << at << ", others at " << other << ", index " << index;
          ASSERT_EQ(TokensAtMost(board, Color::kGreen, index), LoopAtMost(board, Color::kGreen, index))
              << "token " << moving << " at " << at << ", others at " << other << ", index " << index;
        }
      }
    }
  }
}

TEST(TokenWord, ReadsOnlyTheAskedColour) {
  BoardState board;
  for (int t = 0; t < kTokensPerSeat; ++t) board.Set(Color::kBlue, t, 20);
  EXPECT_TRUE(TokensAt(board, Color::kRed, 20).Empty());
  EXPECT_EQ(TokensAt(board, Color::kBlue, 20).Count(), 4);
  EXPECT_EQ(TokensAtMost(board, Color::kRed, 0).Count(), 4);  // red is all in its yard
}

}  // namespace
}  // namespace ludo::rules
