// The move rules over a table of board situations: legal tokens for a roll and what the move does.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rules/moves.h"
#include "token_positions.h"

namespace ludo::rules {
namespace {

using positions::B;
using positions::BoardOf;
using positions::G;
using positions::R;
using positions::TokenAt;
using positions::Y;

// Runs one parameterized test body over a table of board positions. Each row gives the placed
// tokens, the mover and the roll, then the expected legal tokens and, for one chosen token, its
// destination, the captures and the flags. The body checks LegalTokens first and stops there when
// the row plays nothing. Otherwise it applies the move to the same board and compares both the
// returned outcome and the changed board. Rows are filled by position, so the order of the fields
// here is the order of the values in the table.
struct Situation {
  // Also becomes the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<TokenAt> tokens;  // every other token is in its yard
  Color mover;
  int roll;
  std::vector<int> legal;
  int play = -1;  // the token played; -1 when nothing is legal
  // A path index of the mover, not a track square; it is not looked at when play is -1.
  int to = 0;
  // Order matters: entry i is compared with outcome.captures[i]. The row with three captures lists
  // blue, green, yellow, and the outcome must report them in that order.
  std::vector<std::pair<Color, int>> captured{};
  bool home = false;
  bool finished = false;
  // In the table a played six, a capture or a token reaching home each set this, but a move that
  // finishes the seat leaves it false, even on a six (51 + 6 = 57 with the other three at home).
  bool extra = false;
};

// Red's path index k is track square k - 1; blue's is 12 + k, green's 25 + k, yellow's 38 + k
// (all modulo 52). Safe squares: 0, 8, 13, 21, 26, 34, 39, 47.
// The cases read as a table.
// clang-format off
const std::vector<Situation> kSituations = {
    // Leaving the yard.
    {"all_in_yard_six_opens_any_token", {}, R, 6, {0, 1, 2, 3}, 2, 1, {}, false, false, true},
    {"all_in_yard_five_passes", {}, R, 5, {}},
    {"all_in_yard_one_passes", {}, R, 1, {}},
    {"open_seat_one_also_opens_yard_tokens", {{R, 0, 10}}, R, 1, {0, 1, 2, 3}, 1, 1},
    {"open_seat_three_moves_only_path_tokens", {{R, 0, 10}}, R, 3, {0}, 0, 13},
    {"token_at_home_keeps_seat_open_for_a_one", {{R, 0, 57}}, R, 1, {1, 2, 3}, 3, 1},
    {"token_at_home_never_moves", {{R, 0, 57}}, R, 3, {}},
    {"six_with_token_near_home_offers_only_yard_tokens", {{R, 0, 55}}, R, 6, {1, 2, 3}, 1, 1, {}, false, false, true},
    // Exact counts into home.
    {"exact_roll_enters_home", {{R, 0, 54}}, R, 3, {0}, 0, 57, {}, true, false, true},
    {"roll_past_home_is_not_offered", {{R, 0, 55}, {R, 1, 57}, {R, 2, 57}, {R, 3, 57}}, R, 4, {}},
    {"home_column_needs_exact_count", {{R, 0, 53}}, R, 5, {}},
    {"home_column_exact_count_reaches_home", {{R, 0, 53}}, R, 4, {0}, 0, 57, {}, true, false, true},
    {"last_token_home_finishes_seat_without_extra_roll", {{R, 0, 57}, {R, 1, 57}, {R, 2, 57}, {R, 3, 56}}, R, 1, {3}, 3, 57, {}, true, true, false},
    {"six_into_home_that_finishes_gives_no_extra_roll", {{R, 0, 57}, {R, 1, 57}, {R, 2, 57}, {R, 3, 51}}, R, 6, {3}, 3, 57, {}, true, true, false},
    // Extra rolls.
    {"played_six_gives_extra_roll", {{R, 0, 10}}, R, 6, {0, 1, 2, 3}, 0, 16, {}, false, false, true},
    // Captures.
    {"capture_on_plain_square", {{R, 0, 12}, {B, 0, 3}}, R, 4, {0}, 0, 16, {{B, 0}}, false, false, true},
    {"no_capture_on_safe_square", {{R, 0, 18}, {B, 0, 9}}, R, 4, {0}, 0, 22},
    {"no_capture_on_another_colours_start_square", {{R, 0, 10}, {B, 0, 1}}, R, 4, {0}, 0, 14},
    {"opening_onto_own_start_square_captures_nothing", {{R, 0, 20}, {B, 0, 40}}, R, 6, {0, 1, 2, 3}, 1, 1, {}, false, false, true},
    {"first_of_two_tokens_of_one_seat_is_captured", {{R, 0, 12}, {B, 1, 3}, {B, 3, 3}}, R, 4, {0}, 0, 16, {{B, 1}}, false, false, true},
    {"every_other_seat_loses_a_token_on_the_square", {{R, 0, 28}, {B, 0, 18}, {G, 2, 5}, {Y, 1, 44}}, R, 3, {0}, 0, 31, {{B, 0}, {G, 2}, {Y, 1}}, false, false, true},
    {"own_tokens_stack_without_capture", {{R, 0, 10}, {R, 1, 13}}, R, 3, {0, 1}, 0, 13},
    {"square_before_a_start_is_not_that_colours_home_column", {{R, 0, 10}, {B, 0, 52}}, R, 3, {0}, 0, 13},
    {"capture_on_the_last_track_square", {{R, 0, 48}, {Y, 0, 12}}, R, 3, {0}, 0, 51, {{Y, 0}}, false, false, true},
    {"capture_across_the_end_of_the_track_numbering", {{Y, 0, 11}, {R, 0, 2}}, Y, 4, {0}, 0, 15, {{R, 0}}, false, false, true},
    // Blue's yard tokens are "at" blue's start square in the client's Waypoint numbers; they stay.
    {"tokens_in_the_yard_are_never_captured", {{R, 0, 10}}, R, 4, {0}, 0, 14},
};
// clang-format on

void PrintTo(const Situation& situation, std::ostream* out) { *out << situation.name; }

class MoveRulesTest : public ::testing::TestWithParam<Situation> {};

TEST_P(MoveRulesTest, LegalTokensAndOutcome) {
  const Situation& s = GetParam();
  BoardState board = BoardOf(s.tokens);

  // Built through Add, so a row is compared as a set of tokens rather than as a list.
  TokenSet expected_legal;
  for (int token : s.legal) expected_legal.Add(token);
  // Fatal on mismatch, because the rest plays a token that is only meaningful if it is legal.
  ASSERT_EQ(LegalTokens(board, s.mover, s.roll), expected_legal);
  if (s.play < 0) return;

  // Copied before ApplyMove changes the board, then edited by hand into the position the row
  // promises.
  BoardState expected_board = board;
  expected_board.Set(s.mover, s.play, s.to);
  for (const auto& [color, token] : s.captured) expected_board.Set(color, token, kYardIndex);

  // Must be read before ApplyMove, which moves the token on this same board.
  const int from = board.At(s.mover, s.play);
  const MoveOutcome outcome = ApplyMove(board, s.mover, s.play, s.roll);
  EXPECT_EQ(outcome.from_index, from);
  EXPECT_EQ(outcome.to_index, s.to);
  // Fatal, so the loop below never indexes captures by a count the outcome does not have.
  ASSERT_EQ(outcome.capture_count, s.captured.size());
  for (std::size_t i = 0; i < s.captured.size(); ++i) {
    const auto [color, token] = s.captured[i];
    // A capture carries the index the token held before it was sent back. The board has already
    // changed by now, so the starting position is built again from the row. For red moving 28 + 3
    // = 31, track square 30, blue's entry must carry 18, since 12 + 18 = 30; yellow's must carry
    // 44, since 38 + 44 = 82 and 82 - 52 = 30.
    EXPECT_EQ(outcome.captures[i], (Capture{color, static_cast<std::uint8_t>(token),
                                            static_cast<std::uint8_t>(BoardOf(s.tokens).At(color, token))}));
  }
  EXPECT_EQ(outcome.reached_home, s.home);
  EXPECT_EQ(outcome.seat_finished, s.finished);
  EXPECT_EQ(outcome.extra_roll, s.extra);
  EXPECT_EQ(board, expected_board) << "only the moved token and the captured ones change";
}

INSTANTIATE_TEST_SUITE_P(Situations, MoveRulesTest, ::testing::ValuesIn(kSituations),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace ludo::rules
