// The rules of a turn through the real scene: a table of board situations, a roll, the tokens offered and the outcome.
#include <array>
#include <vector>

#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

constexpr int kAuto = -1;  // the only playable token moves without a press

struct Situation {
  const char* name;
  std::array<int, 4> red, green;  // path indices: 0 yard, 57 home
  int roll;
  std::vector<int> offered;  // tokens offered for the roll; empty: the turn passes
  int press;                 // the token pressed, or kAuto
  std::array<int, 4> redAfter, greenAfter;
  bool rollsAgain;
};

// Red's path index 13 and green's 39 are the same track square (12); red's 9 and green's 35 are the safe square 8;
// red's 27 is green's start square.
// The cases read as a table.
// clang-format off
const Situation kSituations[] = {
    {"AllInYardAFivePasses", {0, 0, 0, 0}, {0, 0, 0, 0}, 5, {}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    {"AllInYardAOnePasses", {0, 0, 0, 0}, {0, 0, 0, 0}, 1, {}, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, false},
    {"AllInYardASixOffersAllFour", {0, 0, 0, 0}, {0, 0, 0, 0}, 6, {0, 1, 2, 3}, 2, {0, 0, 1, 0}, {0, 0, 0, 0}, true},
    {"AOneOpensOnceATokenIsOut", {10, 0, 0, 0}, {0, 0, 0, 0}, 1, {0, 1, 2, 3}, 1, {10, 1, 0, 0}, {0, 0, 0, 0}, false},
    {"TheOnlyTokenOutMovesByItself", {10, 0, 0, 0}, {0, 0, 0, 0}, 3, {0}, kAuto, {13, 0, 0, 0}, {0, 0, 0, 0}, false},
    {"APlayedSixRollsAgain", {10, 0, 0, 0}, {0, 0, 0, 0}, 6, {0, 1, 2, 3}, 0, {16, 0, 0, 0}, {0, 0, 0, 0}, true},
    {"TooFewSquaresLeftPasses", {55, 57, 57, 0}, {0, 0, 0, 0}, 5, {}, 0, {55, 57, 57, 0}, {0, 0, 0, 0}, false},
    {"TheExactNumberGoesHomeAndRollsAgain", {55, 57, 57, 0}, {0, 0, 0, 0}, 2, {0}, kAuto, {57, 57, 57, 0}, {0, 0, 0, 0},
     true},
    {"AHomeTokenIsNeverOffered", {57, 20, 0, 0}, {0, 0, 0, 0}, 6, {1, 2, 3}, 1, {57, 26, 0, 0}, {0, 0, 0, 0}, true},
    {"LandingOnAnOpponentCapturesAndRollsAgain", {10, 0, 0, 0}, {39, 0, 0, 0}, 3, {0}, kAuto, {13, 0, 0, 0},
     {0, 0, 0, 0}, true},
    {"AnOpponentOnASafeSquareStays", {6, 0, 0, 0}, {35, 0, 0, 0}, 3, {0}, kAuto, {9, 0, 0, 0}, {35, 0, 0, 0}, false},
    {"TwoTokensTogetherGiveNoProtectionOneGoes", {10, 0, 0, 0}, {39, 39, 0, 0}, 3, {0}, kAuto, {13, 0, 0, 0},
     {0, 39, 0, 0}, true},
    {"TokensInTheYardAreNeverCaptured", {24, 0, 0, 0}, {0, 0, 0, 0}, 3, {0}, kAuto, {27, 0, 0, 0}, {0, 0, 0, 0}, false},
};
// clang-format on

class MoveRulesTest : public MainSceneTest, public ::testing::WithParamInterface<Situation> {};

TEST_P(MoveRulesTest, RollOfferAndOutcome) {
  const Situation& s = GetParam();
  StartMatch({});
  ASSERT_EQ(TurnSeat(), &seat(TokenColor::RED));
  PlaceTokens(TokenColor::RED, {s.red[0], s.red[1], s.red[2], s.red[3]});
  PlaceTokens(TokenColor::GREEN, {s.green[0], s.green[1], s.green[2], s.green[3]});

  Roll(TokenColor::RED, s.roll);
  if (s.press != kAuto && !s.offered.empty()) {
    EXPECT_EQ(Offered(TokenColor::RED), s.offered);
    Click(std::string("RedToken") + std::to_string(s.press));
  }
  // Long enough for any walk and send-back here, well inside the turn clock.
  RunFor(8.0);

  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(IndexOf(TokenColor::RED, t), s.redAfter[t]) << "red token " << t;
    EXPECT_EQ(IndexOf(TokenColor::GREEN, t), s.greenAfter[t]) << "green token " << t;
  }
  EXPECT_EQ(TurnSeat(), s.rollsAgain ? &seat(TokenColor::RED) : &seat(TokenColor::GREEN));
  EXPECT_EQ(scriptLeft(), 0u);
  ExpectBoardShowsMatch();
}

INSTANTIATE_TEST_SUITE_P(Situations, MoveRulesTest, ::testing::ValuesIn(kSituations),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace ludo::testing
