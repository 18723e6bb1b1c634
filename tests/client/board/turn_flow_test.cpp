// Turns of a local match: seats from the user state, the clock, extra rolls, the six rule, timings, late moves.
#include <vector>

#include "client/board/board_events.h"
#include "client/platform/audio_backend.h"
#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;

struct SeatCase {
  const char* name;
  TotalPlayer players;
  TC chosen;
  std::vector<TC> inPlay;
};

const SeatCase kSeatCases[] = {
    {"TwoWithBlueSitBlueAndTheOppositeYellow", TotalPlayer::TWO, TC::BLUE, {TC::BLUE, TC::YELLOW}},
    {"TwoWithYellowSitYellowAndBlue", TotalPlayer::TWO, TC::YELLOW, {TC::YELLOW, TC::BLUE}},
    {"ThreeAreTheFirstThreeWhateverTheColour", TotalPlayer::THREE, TC::YELLOW, {TC::RED, TC::BLUE, TC::GREEN}},
    {"FourAreAllFourInOrder", TotalPlayer::FOUR, TC::GREEN, {TC::RED, TC::BLUE, TC::GREEN, TC::YELLOW}},
};

class SeatSetupTest : public MainSceneTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatSetupTest, SeatsNamesAndTypesComeFromTheUserState) {
  const SeatCase& c = GetParam();
  MatchSetup setup;
  setup.players = c.players;
  setup.color = c.chosen;
  setup.types = {PlayerType::Player, PlayerType::COM, PlayerType::Player, PlayerType::COM};
  setup.firstSeat = 1;
  StartMatch(setup);
  ASSERT_EQ(controller().currentPlayers.size(), c.inPlay.size());
  for (std::size_t i = 0; i < c.inPlay.size(); ++i) {
    Player& s = *controller().currentPlayers[i];
    EXPECT_EQ(s.color_, c.inPlay[i]);
    EXPECT_EQ(s.username(), setup.names[i]);
    EXPECT_EQ(s.profile->usernameText->text(), setup.names[i]);
    EXPECT_EQ(s.playerType, setup.types[i]);
    EXPECT_TRUE(s.profile->node()->activeInHierarchy());
    EXPECT_TRUE(s.tokens[0]->node()->activeInHierarchy());
  }
  for (Player* s : controller().fourplayers) {
    const bool inPlay = std::find(c.inPlay.begin(), c.inPlay.end(), s->color_) != c.inPlay.end();
    EXPECT_EQ(s->profile->node()->activeInHierarchy(), inPlay) << ColorName(s->color_);
    EXPECT_EQ(s->tokens[0]->node()->activeInHierarchy(), inPlay) << ColorName(s->color_);
  }
  EXPECT_EQ(TurnSeat(), controller().currentPlayers[1]);
}

INSTANTIATE_TEST_SUITE_P(Seats, SeatSetupTest, ::testing::ValuesIn(kSeatCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

using TurnFlowTest = MainSceneTest;

TEST_F(TurnFlowTest, AMatchStartedWithoutNamesUsesTheSetupDefaults) {
  MatchSetup setup;
  setup.names.clear();
  StartMatch(setup);
  EXPECT_EQ(seat(TC::RED).username(), "Player1");
  EXPECT_EQ(seat(TC::GREEN).username(), "Player2");
}

TEST_F(TurnFlowTest, NoRollForTwentyFiveSecondsPassesTheTurn) {
  StartMatch({});
  int ranOut = 0;
  BoardEvents::turnClockRanOut.Subscribe([&](Player&) { ++ranOut; });
  RunFor(24.9);
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
  EXPECT_NEAR(seat(TC::RED).profile->turnImage->fillAmount(), 25.9f / 26, 0.01f);
  RunFor(0.2);
  EXPECT_EQ(ranOut, 1);
  EXPECT_FALSE(seat(TC::RED).profile->turnImage->node()->activeSelf());
  RunFor(0.3);
  EXPECT_EQ(TurnSeat(), &seat(TC::GREEN));
}

TEST_F(TurnFlowTest, APlayedSixRestartsTheClockAtOneSecond) {
  StartMatch({});
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  RunFor(10);  // some of the clock used
  Roll(TC::RED, 6);
  Click("RedToken0");
  while (seat(TC::RED).isWalking()) Frame();
  EXPECT_EQ(IndexOf(TC::RED, 0), 16);
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
  EXPECT_LE(seat(TC::RED).profile->turnImage->fillAmount(), (1.f + 2 * kStep) / 26);
  EXPECT_TRUE(seat(TC::RED).profile->diceButton->interactable());
}

TEST_F(TurnFlowTest, AThirdSixIsRedrawnAndTheCountEndsWithTheTurn) {
  StartMatch({});
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  Roll(TC::RED, 6);
  Click("RedToken0");
  RunFor(1.5);
  Roll(TC::RED, 6);
  Click("RedToken0");
  RunFor(1.5);
  EXPECT_EQ(seat(TC::RED).profile->sixCount, 2);
  Roll(TC::RED, 6, /*redraw=*/3);  // the third six becomes a 3: only the token out can play it
  RunFor(1.0);
  EXPECT_EQ(IndexOf(TC::RED, 0), 25);
  EXPECT_EQ(scriptLeft(), 0u);
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 1));
  EXPECT_EQ(seat(TC::RED).profile->sixCount, 0);
  Roll(TC::GREEN, 4);  // no green token out: the turn comes back to red
  ASSERT_TRUE(RunUntilTurnOf(TC::RED, 1));
  Roll(TC::RED, 6);  // a six again, no redraw
  EXPECT_EQ(Offered(TC::RED), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TurnFlowTest, TheDiceOnlyReactForTheSeatWithTheTurnAndNotDuringARoll) {
  StartMatch({});
  ScriptRoll(4);
  seat(TC::GREEN).profile->OnDiceClick();  // not green's turn: nothing is drawn
  RunFor(1.2);
  EXPECT_EQ(scriptLeft(), 1u);
  random_ = ScriptedRandomSource{};
  ScriptRoll(5);
  Click(DiceName(TC::RED));
  EXPECT_FALSE(seat(TC::RED).profile->diceButton->interactable());
  ScriptRoll(2);  // what a second roll would draw
  seat(TC::RED).profile->diceButton->Click();
  RunFor(1.0);
  EXPECT_EQ(scriptLeft(), 1u);
}

TEST_F(TurnFlowTest, OpeningTakesPointFourSecondsAndWalkingPointTwoASquare) {
  StartMatch({});
  PlaceTokens(TC::RED, {11, 0, 0, 0});
  Roll(TC::RED, 6);
  Node* start = seat(TC::RED).wayPoints.front()->node();
  Click("RedToken1");  // opens onto the start square
  EXPECT_EQ(IndexOf(TC::RED, 1), 1);
  EXPECT_NE(token(TC::RED, 1).node()->parent(), start);
  RunFor(0.3);
  EXPECT_NE(token(TC::RED, 1).node()->parent(), start);
  RunFor(0.15);
  EXPECT_EQ(token(TC::RED, 1).node()->parent(), start);
  EXPECT_NEAR(token(TC::RED, 1).node()->position().x, start->position().x, 0.01f);

  // A walk of four squares: one "move" sound a square, 0.2 s apart, then the check.
  Roll(TC::RED, 4);
  Click("RedToken0");
  const AudioBackend& audio = AudioBackend::Default();
  const int before = audio.effectsStarted();
  std::vector<double> sounds;
  int played = before;
  const double began = Time::time();
  while (seat(TC::RED).isWalking()) {
    Frame();
    for (; played < audio.effectsStarted(); ++played) sounds.push_back(Time::time() - began);
  }
  const double walked = Time::time() - began;
  if (audio.Ready()) {
    ASSERT_EQ(sounds.size(), 3u);  // the first square's sound came with the press
    EXPECT_NEAR(sounds[0], 0.2, kStep);
    EXPECT_NEAR(sounds[2], 0.6, kStep);
  }
  EXPECT_NEAR(walked, 0.8, 1.5 * kStep);
  EXPECT_EQ(IndexOf(TC::RED, 0), 15);
}

TEST_F(TurnFlowTest, ACapturedTokenWalksBackATenthOfASecondASquare) {
  StartMatch({});
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  PlaceTokens(TC::GREEN, {39, 0, 0, 0});  // green's 39th square is red's 13th
  Roll(TC::RED, 3);                       // the only token out walks by itself
  RunFor(0.6 + kStep);                    // three squares, then the check
  Tokens& victim = token(TC::GREEN, 0);
  EXPECT_FALSE(victim.isOpen);
  ASSERT_TRUE(controller().MoveUnderway());
  const double began = Time::time();
  while (controller().MoveUnderway()) Frame();
  // 39 squares passed plus the yard spot, from the last to the first.
  EXPECT_NEAR(Time::time() - began, 4.0, 2 * kStep);
  EXPECT_EQ(victim.node()->parent(), seat(TC::GREEN).tokensParent);
  EXPECT_NEAR(victim.node()->position().x, victim.startPoition->position().x, 0.01f);
  EXPECT_EQ(victim.wayPoints.size(), 57u);
  EXPECT_EQ(victim.reversePoints.size(), 1u);
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
}

// The clock does not take the turn from a token that is walking: the check decides, for the seat that moved.
TEST_F(TurnFlowTest, AWalkUnderWayWhenTheClockRunsOutFinishesAndItsCheckDecides) {
  GameController::turnTIme = 3;  // two seconds of clock
  StartMatch({});
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  RunFor(0.5);
  Roll(TC::RED, 5);  // the walk starts 1.5 s into the turn and takes 1 s
  ASSERT_TRUE(seat(TC::RED).isWalking());
  RunFor(0.8);  // the clock has run out during the walk
  EXPECT_TRUE(seat(TC::RED).isWalking());
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
  while (seat(TC::RED).isWalking()) Frame();
  EXPECT_EQ(IndexOf(TC::RED, 0), 15);
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 0.4));
  EXPECT_EQ(IndexOf(TC::GREEN, 0), 0);
}

TEST_F(TurnFlowTest, ALateWalkEndingInAnExtraRollKeepsTheTurn) {
  GameController::turnTIme = 3;
  StartMatch({});
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  RunFor(0.5);
  Roll(TC::RED, 6);
  Click("RedToken0");
  RunFor(1.6);  // past the clock and the walk
  EXPECT_EQ(IndexOf(TC::RED, 0), 16);
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
  EXPECT_TRUE(seat(TC::RED).profile->diceButton->interactable());
}

// The opening six restarts the turn before the press records the seat as open; the next roll sees it open.
TEST_F(TurnFlowTest, TheRollAfterAnOpeningSixSeesTheSeatOpen) {
  StartMatch({});
  Roll(TC::RED, 6);
  Click("RedToken2");
  EXPECT_TRUE(seat(TC::RED).open());
  Roll(TC::RED, 1);
  EXPECT_EQ(Offered(TC::RED), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(TurnFlowTest, AComputerSeatsRollAfterAnOpeningSixAlsoSeesItOpen) {
  MatchSetup setup;
  setup.types = {PlayerType::COM, PlayerType::Player};
  StartMatch(setup);
  ScriptRoll(6);
  Script({2});  // of four candidates, the third: token 2 opens
  RunFor(2.0 + 1.0 + kStep);
  EXPECT_EQ(IndexOf(TC::RED, 2), 1);
  ScriptRoll(1);
  Script({0});  // token 0 is the first of four candidates: a 1 opens it
  RunFor(2.0 + 1.0 + kStep);
  EXPECT_EQ(IndexOf(TC::RED, 0), 1);
  EXPECT_EQ(scriptLeft(), 0u);
}

}  // namespace
}  // namespace ludo::testing
