// The board as a view over the rules' Match: after captures, sixes, passes, the clock and finishers it shows the
// Match's turn, six count, positions and places.
#include <array>
#include <vector>

#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;
constexpr int kAuto = -1;     // the only playable token moves by itself, or nothing can play
constexpr int kNoPress = -2;  // the tokens stay offered until the clock runs out

struct Step {
  int face;
  int press = kAuto;
  int redraw = 0;  // the 1..5 drawn instead of a third six
};

struct ViewCase {
  const char* name;
  TotalPlayer players;
  std::array<int, 4> red, next;  // path indices of red and of the seat after it (green of two seats, blue of three)
  std::vector<Step> steps;       // rolls of whoever has the turn
  TC turnAfter;
  int sixesAfter;
  std::array<int, 4> redAfter, nextAfter;
  int redRank = 0;
};

// Red's 13 and green's 39 are track square 12; red's 19 and green's 45 are track square 18.
// The cases read as a table.
// clang-format off
const ViewCase kCases[] = {
    {"ACaptureKeepsTheTurn", TotalPlayer::TWO, {10, 0, 0, 0}, {39, 0, 0, 0}, {{3}}, TC::RED, 0,
     {13, 0, 0, 0}, {0, 0, 0, 0}},
    {"ACaptureAfterASixKeepsTheSixCount", TotalPlayer::TWO, {10, 0, 0, 0}, {45, 0, 0, 0}, {{6, 0}, {3}}, TC::RED, 1,
     {19, 0, 0, 0}, {0, 0, 0, 0}},
    {"AThirdSixIsRedrawnAndTheTurnPasses", TotalPlayer::TWO, {10, 0, 0, 0}, {0, 0, 0, 0},
     {{6, 0}, {6, 0}, {6, kAuto, 3}}, TC::GREEN, 0, {25, 0, 0, 0}, {0, 0, 0, 0}},
    {"ARollNothingCanPlayPasses", TotalPlayer::TWO, {0, 0, 0, 0}, {20, 0, 0, 0}, {{5}}, TC::GREEN, 0,
     {0, 0, 0, 0}, {20, 0, 0, 0}},
    {"TheClockTakesAnOfferedRoll", TotalPlayer::TWO, {10, 0, 0, 0}, {0, 0, 0, 0}, {{6, kNoPress}}, TC::GREEN, 0,
     {10, 0, 0, 0}, {0, 0, 0, 0}},
    {"TheTurnComesBackAfterTheNextSeat", TotalPlayer::TWO, {10, 0, 0, 0}, {20, 0, 0, 0}, {{2}, {3}}, TC::RED, 0,
     {12, 0, 0, 0}, {23, 0, 0, 0}},
    {"AFinisherIsRankedAndSkipped", TotalPlayer::THREE, {57, 57, 57, 55}, {20, 0, 0, 0}, {{2}, {3}}, TC::GREEN, 0,
     {57, 57, 57, 57}, {23, 0, 0, 0}, 1},
    {"TheLastFinisherButOneEndsTheMatch", TotalPlayer::TWO, {57, 57, 57, 54}, {20, 0, 0, 0}, {{3}}, TC::RED, 0,
     {57, 57, 57, 57}, {20, 0, 0, 0}, 1},
};
// clang-format on

class MatchViewTest : public MainSceneTest, public ::testing::WithParamInterface<ViewCase> {
 protected:
  // Plays a step for the seat with the turn and waits until the board is at rest and the turn is given.
  void Play(const Step& step) {
    Player* mover = TurnSeat();
    ASSERT_NE(mover, nullptr);
    Roll(mover->color_, step.face, step.redraw);
    if (step.press >= 0) Click(std::string(ColorName(mover->color_)) + "Token" + std::to_string(step.press));
    if (step.press == kNoPress) RunFor(GameController::turnTIme);
    do Frame();
    while (controller().MoveUnderway());
    RunFor(GameController::kBetweenTurnsSeconds + 2 * kStep);
  }
};

TEST_P(MatchViewTest, TheBoardShowsTheMatchAfterEveryStep) {
  const ViewCase& c = GetParam();
  MatchSetup setup;
  setup.players = c.players;
  StartMatch(setup);
  const TC next = controller().currentPlayers[1]->color_;
  PlaceTokens(TC::RED, {c.red[0], c.red[1], c.red[2], c.red[3]});
  PlaceTokens(next, {c.next[0], c.next[1], c.next[2], c.next[3]});
  for (const Step& step : c.steps) {
    ASSERT_NO_FATAL_FAILURE(Play(step));
    ASSERT_NO_FATAL_FAILURE(ExpectBoardShowsMatch());
  }
  EXPECT_EQ(scriptLeft(), 0u);
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(IndexOf(TC::RED, t), c.redAfter[t]) << "red token " << t;
    EXPECT_EQ(IndexOf(next, t), c.nextAfter[t]) << ColorName(next) << " token " << t;
  }
  EXPECT_EQ(seat(TC::RED).rank, c.redRank);
  EXPECT_EQ(seat(TC::RED).isWinner(), c.redRank != 0);
  if (controller().isGameOver()) return;
  EXPECT_EQ(TurnSeat(), &seat(c.turnAfter));
  EXPECT_EQ(TurnSeat()->profile->sixCount, c.sixesAfter);
}

INSTANTIATE_TEST_SUITE_P(Steps, MatchViewTest, ::testing::ValuesIn(kCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A walk the Match did not offer (a seat moved from outside) is undone: the board shows the Match's position and
// the turn stays where the Match has it.
TEST_F(MatchViewTest, AMoveTheMatchDidNotOfferIsTakenBack) {
  StartMatch({});
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  Player& red = seat(TC::RED);
  red.diceNum(4);
  red.DisableToken();  // as a press does
  red.MoveToken(red.tokens[0], 4);
  while (red.isWalking()) Frame();
  EXPECT_EQ(IndexOf(TC::RED, 0), 10);
  EXPECT_EQ(token(TC::RED, 0).node()->parent(), red.wayPoints[9]->node());
  for (Tokens* t : red.tokens) EXPECT_TRUE(t->tokenButton->interactable());
  ExpectBoardShowsMatch();
  Roll(TC::RED, 4);  // the Match still has red to roll
  RunFor(1.0);
  EXPECT_EQ(IndexOf(TC::RED, 0), 14);
}

}  // namespace
}  // namespace ludo::testing
