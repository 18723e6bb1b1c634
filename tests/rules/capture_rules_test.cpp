// The two capture rules over a table of landings, a match made with each, and the strong player weighing them.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rules/computer_player.h"
#include "rules/match.h"
#include "rules/moves.h"
#include "token_positions.h"
#include "scripted_random.h"

namespace ludo::rules {
namespace {

using positions::B;
using positions::BoardOf;
using positions::G;
using positions::R;
using positions::TokenAt;
using positions::Y;
using Captured = std::vector<std::pair<Color, int>>;

// Red's token 0 plays the roll; what goes back under the local rule and under the online rule.
struct Landing {
  const char* name;
  std::vector<TokenAt> tokens;  // every other token is in its yard
  int roll;
  Captured one_per_seat;
  Captured lone_token;
};

// Red's path index k is track square k - 1; blue's is 12 + k, green's 25 + k, yellow's 38 + k (modulo 52).
// Red's 12 + 4 lands on track square 15: blue's 3, green's 42, yellow's 29. Red's 18 + 4 lands on the
// safe square 21: blue's 9, green's 48.
// The cases read as a table.
// clang-format off
const std::vector<Landing> kLandings = {
    {"lone_opponent_on_a_plain_square", {{R, 0, 12}, {B, 0, 3}}, 4, {{B, 0}}, {{B, 0}}},
    {"two_of_one_seat_block_only_online", {{R, 0, 12}, {B, 1, 3}, {B, 3, 3}}, 4, {{B, 1}}, {}},
    {"three_of_one_seat_block_only_online", {{R, 0, 12}, {B, 0, 3}, {B, 1, 3}, {B, 2, 3}}, 4, {{B, 0}}, {}},
    {"one_each_of_two_seats", {{R, 0, 12}, {B, 0, 3}, {G, 2, 42}}, 4, {{B, 0}, {G, 2}}, {}},
    {"one_each_of_three_seats", {{R, 0, 12}, {B, 0, 3}, {G, 1, 42}, {Y, 3, 29}}, 4, {{B, 0}, {G, 1}, {Y, 3}}, {}},
    {"a_block_and_a_lone_token_of_another_seat", {{R, 0, 12}, {B, 0, 3}, {B, 2, 3}, {Y, 1, 29}}, 4, {{B, 0}, {Y, 1}}, {}},
    {"own_tokens_on_the_square_do_not_count", {{R, 0, 12}, {R, 1, 16}, {R, 2, 16}, {B, 0, 3}}, 4, {{B, 0}}, {{B, 0}}},
    {"lone_opponent_on_a_safe_square_stays", {{R, 0, 18}, {B, 0, 9}}, 4, {}, {}},
    {"block_on_a_safe_square_stays", {{R, 0, 18}, {B, 0, 9}, {B, 1, 9}}, 4, {}, {}},
    {"one_each_of_two_seats_on_a_safe_square_stay", {{R, 0, 18}, {B, 0, 9}, {G, 0, 48}}, 4, {}, {}},
    {"opponents_elsewhere_are_not_on_the_square", {{R, 0, 12}, {B, 0, 4}, {B, 1, 2}}, 4, {}, {}},
    {"landing_on_a_start_square_with_that_seats_tokens_in_the_yard", {{R, 0, 10}}, 4, {}, {}},
    {"opening_onto_the_start_square_captures_nothing", {{B, 0, 40}, {B, 1, 40}}, 6, {}, {}},
    {"no_capture_in_the_home_column", {{R, 0, 50}}, 4, {}, {}},
};
// clang-format on

void PrintTo(const Landing& landing, std::ostream* out) { *out << landing.name; }

class CaptureRuleTest : public ::testing::TestWithParam<Landing> {};

TEST_P(CaptureRuleTest, EachRuleSendsBackItsTokensAndNoOthers) {
  const Landing& c = GetParam();
  const BoardState before = BoardOf(c.tokens);
  for (const auto& [rule, expected] :
       {std::pair{CaptureRule::kOnePerSeat, c.one_per_seat}, std::pair{CaptureRule::kLoneToken, c.lone_token}}) {
    SCOPED_TRACE(rule == CaptureRule::kOnePerSeat ? "one per seat" : "lone token");
    ASSERT_TRUE(LegalTokens(before, R, c.roll).Contains(0));
    BoardState board = before;
    const MoveOutcome move = ApplyMove(board, R, 0, c.roll, rule);
    BoardState expected_board = before;
    expected_board.Set(R, 0, Destination(before.At(R, 0), c.roll));
    Captured got;
    for (const Capture& capture : move.Captured()) {
      got.emplace_back(capture.color, capture.token);
      EXPECT_EQ(capture.from_index, before.At(capture.color, capture.token));
    }
    for (const auto& [color, token] : expected) expected_board.Set(color, token, kYardIndex);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(board, expected_board) << "only the moved token and the captured ones change";
    EXPECT_EQ(move.extra_roll, c.roll == 6 || !expected.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Landings, CaptureRuleTest, ::testing::ValuesIn(kLandings),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST(CaptureRuleMatchTest, AMatchPlaysByTheRuleItWasMadeWith) {
  // Red lands on two blue tokens: the local match takes one and red rolls again; the online match
  // takes none and the turn passes.
  const SeatList seats = *SeatList::Of(std::vector<Color>{R, B});
  const BoardState board = BoardOf({{R, 0, 12}, {B, 1, 3}, {B, 3, 3}});
  struct Case {
    CaptureRule rule;
    int captures;
    NextTurn next;
  };
  for (const Case& c : {Case{CaptureRule::kOnePerSeat, 1, NextTurn::kSameSeat},
                        Case{CaptureRule::kLoneToken, 0, NextTurn::kNextSeat}}) {
    Match match(seats, 0, board, c.rule);
    EXPECT_EQ(match.capture_rule(), c.rule);
    testing::ScriptedRandom random{3};  // a 4
    ASSERT_EQ(match.DrawRoll(random), 4);
    ASSERT_TRUE(match.PlayRoll().has_value());
    const auto choice = match.Choose(0);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->move.capture_count, c.captures);
    EXPECT_EQ(choice->next, c.next);
    EXPECT_EQ(match.board().At(B, 1), c.captures == 1 ? kYardIndex : 3);
    EXPECT_EQ(match.board().At(B, 3), 3);
  }
}

TEST(CaptureRuleMatchTest, TheRuleIsKeptWhenWhoStartsIsDrawn) {
  testing::ScriptedRandom random{1};
  const Match match = Match::WithRandomFirst(SeatList::ForLocalMatch(4, R), random, kOnlineCaptureRule);
  EXPECT_EQ(match.capture_rule(), CaptureRule::kLoneToken);
  EXPECT_EQ(match.turn_seat(), 1);
}

TEST(CaptureRuleMatchTest, TheStrongPlayerWeighsACaptureByTheMatchsRule) {
  // Token 0 would land on a blue block, token 1 on a plain square further on; nobody can reach either.
  const BoardState board = BoardOf({{R, 0, 12}, {R, 1, 30}, {B, 1, 3}, {B, 3, 3}});
  TokenSet legal;
  legal.Add(0);
  legal.Add(1);
  testing::ScriptedRandom random{};
  EXPECT_EQ(ChooseStrongToken(board, R, 4, legal, random, CaptureRule::kOnePerSeat), 0);
  EXPECT_EQ(ChooseStrongToken(board, R, 4, legal, random, CaptureRule::kLoneToken), 1);
}

}  // namespace
}  // namespace ludo::rules
