// The hard player: its answer for one candidate, positions where looking ahead matters, its bounded
// search, and its record against the strong player over a fixed set of seeded matches.
#include "rules/hard_player.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rules/computer_match.h"
#include "rules/computer_player.h"
#include "rules/seeded_random.h"
#include "quiet_observer.h"
#include "scripted_random.h"
#include "token_positions.h"

namespace ludo::rules {
namespace {

using positions::BoardOf;
using positions::G;
using positions::R;
using positions::TokenAt;
using positions::Y;

const SeatList kRedAndGreen = SeatList::ForLocalMatch(2, R);

TEST(HardPlayerTest, PlaysASingleCandidateWithoutADraw) {
  const BoardState board = BoardOf({{R, 0, 30}, {G, 0, 20}});
  TokenSet legal;
  legal.Add(0);
  testing::ScriptedRandom nothing{};  // any draw would fail the test
  EXPECT_EQ(ChooseHardToken(board, kRedAndGreen, 0, 4, legal, nothing), 0);
}

struct Position {
  const char* name;
  std::vector<TokenAt> tokens;  // every other token is in its yard
  int roll;
  int expected;  // red's token
  CaptureRule rule = kLocalCaptureRule;
};

// Red (seat 0) against green. Red's index k is track square k - 1, green's 25 + k (modulo 52);
// safe squares 0, 8, 13, 21, 26, 34, 39, 47.
const std::vector<Position> kPositions = {
    // Green's token at its index 45 (square 18) is worth more than anything red could walk.
    {"sends_back_a_far_advanced_token", {{R, 0, 16}, {R, 1, 30}, {G, 0, 45}}, 3, 0},
    // Red's token at 47 (square 46) has green's token two squares behind it (square 44): the six takes
    // it into the home column, where the strong player would rather open a token from the yard.
    {"rescues_a_threatened_far_token_before_opening", {{R, 0, 47}, {G, 0, 19}}, 6, 0},
    // Under the lone-token rule red's two tokens on square 30 protect each other; moving either leaves
    // both alone in green's reach, so red walks the far token instead.
    {"keeps_a_protecting_pair_together",
     {{R, 0, 31}, {R, 1, 31}, {R, 2, 40}, {G, 0, 3}},
     2,
     2,
     kOnlineCaptureRule},
};

void PrintTo(const Position& position, std::ostream* out) { *out << position.name; }

class HardPositionTest : public ::testing::TestWithParam<Position> {};

TEST_P(HardPositionTest, ChoosesTheMoveThatLookingAheadFavours) {
  const Position& p = GetParam();
  const BoardState board = BoardOf(p.tokens);
  const TokenSet legal = LegalTokens(board, R, p.roll);
  ASSERT_TRUE(legal.Contains(p.expected));
  ASSERT_GT(legal.Count(), 1) << "the position must offer a real choice";
  SeededRandom random(3);
  EXPECT_EQ(ChooseHardToken(board, kRedAndGreen, 0, p.roll, legal, random, p.rule), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, HardPositionTest, ::testing::ValuesIn(kPositions),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Four seats with every token out and spread over the track: the widest tree a choice can meet. The
// search gives up a depth rather than pass its budget, and still answers a legal token.
TEST(HardPlayerTest, AnswersALegalTokenInTheWidestPosition) {
  std::vector<TokenAt> tokens;
  for (int c = 0; c < kColorCount; ++c)
    for (int t = 0; t < kTokensPerSeat; ++t) tokens.push_back({ColorAt(c), t, 2 + 11 * t + c});
  const BoardState board = BoardOf(tokens);
  const SeatList four = SeatList::ForLocalMatch(4, R);
  const TokenSet legal = LegalTokens(board, Y, 6);
  ASSERT_EQ(legal.Count(), 4);
  SeededRandom random(5);
  EXPECT_TRUE(legal.Contains(ChooseHardToken(board, four, 3, 6, legal, random)));
}

// Deterministic with its fixed seed; ludo-sim measures the rate over many more matches.
TEST(HardPlayerTest, WinsMoreTwoSeatMatchesThanTheStrongPlayer) {
  constexpr int kMatches = 400;
  SeededRandom random(777);
  int hard_wins = 0;
  for (int m = 0; m < kMatches; ++m) {
    // Each player sits at each seat and starts equally often.
    const int hard_seat = m % 2;
    std::array<PlayerKind, 2> kinds{PlayerKind::kStrong, PlayerKind::kStrong};
    kinds[hard_seat] = PlayerKind::kHard;
    Match match(SeatList::ForLocalMatch(2, ColorAt(m % kColorCount)), (m / 2) % 2);
    testing::Quiet quiet;
    ASSERT_EQ(PlayComputerMatch(match, kinds, random, quiet, 5000).end, PlayEnd::kOver);
    if (match.Places()[hard_seat] == 1) ++hard_wins;
  }
  EXPECT_GE(hard_wins, kMatches * 55 / 100) << hard_wins << " of " << kMatches;
}

}  // namespace
}  // namespace ludo::rules
