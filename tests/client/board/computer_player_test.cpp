// Computer seats: the roll two seconds into the turn, the random and the strong token choice, late presses.
#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;

class ComputerPlayerTest : public MainSceneTest {
 protected:
  void StartAgainstComputer(TC computer) {
    MatchSetup setup;
    setup.types = {computer == TC::RED ? PlayerType::COM : PlayerType::Player,
                   computer == TC::GREEN ? PlayerType::COM : PlayerType::Player};
    setup.firstSeat = computer == TC::RED ? 0 : 1;
    StartMatch(setup);
  }
  const Sprite& DiceShown(TC color) { return seat(color).profile->diceButton->node()->GetComponent<Image>()->sprite(); }
  bool Rolling(TC color) {
    // A roll replaces the plain face a computer's turn starts with.
    return DiceShown(color).texture != seat(color).profile->computerDiceImage.texture;
  }
};

TEST_F(ComputerPlayerTest, AComputerSeatIsMarkedAsSuchAndItsDiceDoNotInviteATap) {
  StartAgainstComputer(TC::RED);
  PlayerProfile& computer = *seat(TC::RED).profile;
  PlayerProfile& person = *seat(TC::GREEN).profile;
  EXPECT_TRUE(Shown("RedComputerTag"));
  EXPECT_FALSE(Shown("GreenComputerTag"));
  for (Node* mark : computer.turnindicator) EXPECT_FALSE(mark->activeInHierarchy()) << mark->name();
  EXPECT_EQ(DiceShown(TC::RED).texture, computer.computerDiceImage.texture);
  EXPECT_NE(computer.computerDiceImage.texture, computer.defaultDiceImage.texture);
  ScriptRoll(5);  // every token in the yard: the turn passes to the person
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 4));
  for (Node* mark : person.turnindicator) EXPECT_TRUE(mark->activeInHierarchy()) << mark->name();
  EXPECT_EQ(DiceShown(TC::GREEN).texture, person.defaultDiceImage.texture);
}

TEST_F(ComputerPlayerTest, AComputerSeatRollsTwoSecondsIntoItsTurnAndCannotBePressed) {
  StartAgainstComputer(TC::RED);
  EXPECT_FALSE(seat(TC::RED).profile->diceButton->interactable());
  ScriptRoll(5);
  RunFor(1.9);
  EXPECT_FALSE(Rolling(TC::RED));
  RunFor(0.2);
  EXPECT_TRUE(Rolling(TC::RED));
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 1.5));  // a 5 with every token in the yard passes
  EXPECT_EQ(scriptLeft(), 0u);
}

TEST_F(ComputerPlayerTest, ComputerCheckOnAHumanSeatChangesNothing) {
  StartMatch({});
  ASSERT_TRUE(seat(TC::RED).profile->diceButton->interactable());
  controller().ComputerCheck(&seat(TC::RED));
  ScriptRoll(3);
  RunFor(3);
  EXPECT_TRUE(seat(TC::RED).profile->diceButton->interactable());
  EXPECT_EQ(scriptLeft(), 1u);
}

TEST_F(ComputerPlayerTest, TheDrawnCandidateIsTheOneThatMoves) {
  StartAgainstComputer(TC::RED);
  PlaceTokens(TC::RED, {10, 20, 30, 0});
  ScriptRoll(4);
  Script({2});  // the third of the three tokens out
  RunFor(2 + 1 + 0.8 + kStep);
  EXPECT_EQ(IndexOf(TC::RED, 0), 10);
  EXPECT_EQ(IndexOf(TC::RED, 1), 20);
  EXPECT_EQ(IndexOf(TC::RED, 2), 34);
  EXPECT_EQ(scriptLeft(), 0u);
}

TEST_F(ComputerPlayerTest, ASingleCandidateIsDrawnAmongOneAndMoves) {
  StartAgainstComputer(TC::RED);
  PlaceTokens(TC::RED, {10, 0, 0, 0});
  ScriptRoll(2);
  Script({0});
  RunFor(2 + 1 + 0.4 + kStep);
  EXPECT_EQ(IndexOf(TC::RED, 0), 12);
  EXPECT_EQ(scriptLeft(), 0u);
}

TEST_F(ComputerPlayerTest, APressAfterTheTurnWasLostDoesNothing) {
  GameController::turnTIme = 2;  // one second of clock, less than the computer's wait
  StartAgainstComputer(TC::RED);
  ScriptRoll(6);
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 1.5));
  RunFor(1.5);  // past the computer's two seconds: its press found the turn gone and drew nothing
  EXPECT_EQ(scriptLeft(), 1u);
}

TEST_F(ComputerPlayerTest, TheStrongPlayerTakesTheCaptureWhereTheRandomOneWouldDraw) {
  UserData::computerLevel = ComputerLevel::Strong;
  StartAgainstComputer(TC::RED);
  PlaceTokens(TC::RED, {10, 20, 0, 0});
  PlaceTokens(TC::GREEN, {39, 0, 0, 0});  // red's 13th square
  ScriptRoll(3);                          // no draw among the tokens: the capture wins outright
  RunFor(2 + 1 + 0.6 + kStep);
  EXPECT_EQ(IndexOf(TC::RED, 0), 13);
  EXPECT_EQ(IndexOf(TC::RED, 1), 20);
  EXPECT_FALSE(token(TC::GREEN, 0).isOpen);
  EXPECT_EQ(scriptLeft(), 0u);
}

// Red's token at 47 has green's token two squares behind it; the six takes it into the home column, where
// the strong player would open a token from the yard instead.
TEST_F(ComputerPlayerTest, TheHardPlayerRescuesAThreatenedTokenBeforeOpening) {
  UserData::computerLevel = ComputerLevel::Hard;
  StartAgainstComputer(TC::RED);
  PlaceTokens(TC::RED, {47, 0, 0, 0});
  PlaceTokens(TC::GREEN, {19, 0, 0, 0});  // red's 45th square
  ScriptRoll(6);
  RunFor(2 + 1 + 0.6 + kStep);
  EXPECT_EQ(IndexOf(TC::RED, 0), 53);
  for (int t = 1; t < 4; ++t) EXPECT_FALSE(token(TC::RED, t).isOpen) << t;
  EXPECT_EQ(scriptLeft(), 0u);
}

}  // namespace
}  // namespace ludo::testing
