// The computer players: the random draw among legal tokens, the strong player's order of preference, its win rate.
#include "rules/computer_player.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rules/computer_match.h"
#include "rules/seeded_random.h"
#include "quiet_observer.h"
#include "scripted_random.h"

namespace ludo::rules {
namespace {

constexpr Color R = Color::kRed;
constexpr Color B = Color::kBlue;
constexpr Color G = Color::kGreen;

TEST(RandomPlayerTest, DrawsAnIndexAmongTheLegalTokensInTokenOrder) {
  TokenSet legal;
  legal.Add(1);
  legal.Add(3);
  testing::ScriptedRandom random{1, 0};
  EXPECT_EQ(ChooseRandomToken(legal, random), 3);
  EXPECT_EQ(ChooseRandomToken(legal, random), 1);
}

TEST(RandomPlayerTest, MovesEachCandidateAboutEquallyOften) {
  TokenSet legal;
  for (int token : {0, 2, 3}) legal.Add(token);
  SeededRandom random(7);
  std::array<int, kTokensPerSeat> counts{};
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) ++counts[ChooseRandomToken(legal, random)];
  EXPECT_EQ(counts[1], 0);
  for (int token : {0, 2, 3}) EXPECT_NEAR(counts[token], kDraws / 3, kDraws / 50) << token;
}

struct Preference {
  const char* name;
  std::vector<std::array<int, 3>> tokens;  // {colour, token, index}; the rest in the yard
  int roll;
  int expected;
};

// Red moves. Red's index k is track square k - 1, blue's 12 + k, green's 25 + k (modulo 52).
const std::vector<Preference> kPreferences = {
    {"capture_before_home", {{0, 0, 54}, {0, 1, 12}, {1, 0, 2}}, 3, 1},
    {"home_before_leaving_the_yard", {{0, 0, 51}}, 6, 0},
    {"leaving_the_yard_before_a_safe_square", {{0, 0, 3}, {0, 1, 57}, {0, 2, 57}}, 6, 3},
    {"safe_square_before_a_far_token", {{0, 0, 5}, {0, 1, 20}, {0, 2, 57}, {0, 3, 57}}, 4, 0},
    {"out_of_reach_before_the_furthest_token", {{0, 0, 24}, {0, 1, 10}, {0, 2, 57}, {0, 3, 57}, {1, 0, 12}}, 2, 1},
    // Blue at its index 50 turns into its home column next and cannot reach red's index 13.
    {"tokens_about_to_turn_home_are_no_threat",
     {{0, 0, 11}, {0, 1, 30}, {0, 2, 57}, {0, 3, 57}, {1, 0, 50}, {2, 0, 3}},
     2,
     0},
    {"furthest_token_breaks_the_tie", {{0, 0, 10}, {0, 1, 20}, {0, 2, 57}, {0, 3, 57}}, 3, 1},
};

void PrintTo(const Preference& preference, std::ostream* out) { *out << preference.name; }

class StrongPlayerTest : public ::testing::TestWithParam<Preference> {};

TEST_P(StrongPlayerTest, PrefersInTheDocumentedOrder) {
  const Preference& p = GetParam();
  BoardState board;
  for (const auto& [color, token, index] : p.tokens) board.Set(ColorAt(color), token, index);
  const TokenSet legal = LegalTokens(board, R, p.roll);
  ASSERT_TRUE(legal.Contains(p.expected));
  ASSERT_GT(legal.Count(), 1) << "the situation must offer a real choice";
  SeededRandom random(1);
  EXPECT_EQ(ChooseStrongToken(board, R, p.roll, legal, random), p.expected);
}

INSTANTIATE_TEST_SUITE_P(Preferences, StrongPlayerTest, ::testing::ValuesIn(kPreferences),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Deterministic with its fixed seed; ludo-sim measures the rate over many more matches.
TEST(StrongPlayerTest, WinsAtLeastNinetyPercentOfTwoSeatMatchesAgainstRandom) {
  constexpr int kMatches = 2000;
  SeededRandom random(424242);
  int strong_wins = 0;
  for (int m = 0; m < kMatches; ++m) {
    // The strong player sits first in half the matches and second in the other half.
    const int strong_seat = m % 2;
    std::array<PlayerKind, 2> kinds{PlayerKind::kRandom, PlayerKind::kRandom};
    kinds[strong_seat] = PlayerKind::kStrong;
    Match match = Match::WithRandomFirst(SeatList::ForLocalMatch(2, ColorAt(m % kColorCount)), random);
    testing::Quiet quiet;
    ASSERT_EQ(PlayComputerMatch(match, kinds, random, quiet, 5000).end, PlayEnd::kOver);
    if (match.Places()[strong_seat] == 1) ++strong_wins;
  }
  EXPECT_GE(strong_wins, kMatches * 9 / 10) << strong_wins << " of " << kMatches;
}

}  // namespace
}  // namespace ludo::rules
