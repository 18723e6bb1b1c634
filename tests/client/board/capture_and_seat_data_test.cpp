// Captures by several seats at once, the miss marks for any count, and token positions restored from outside data.
#include <cmath>

#include "client/board/match_mode.h"
#include "client/platform/log.h"
#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;
using CaptureTest = MainSceneTest;

// Track square 20 is red's 21st square, blue's 8th, green's 47th and yellow's 34th.
TEST_F(CaptureTest, EveryTokenOfOtherSeatsOnTheLandingSquareWalksBackAndIsReset) {
  MatchSetup setup;
  setup.players = TotalPlayer::FOUR;
  StartMatch(setup);
  PlaceTokens(TC::RED, {18, 0, 0, 0});
  // Blue's 8, both green 47s and yellow's 34 are the square red reaches with 18 + 3 = 21. Yellow's
  // 12 is track square 50, so that token must stay where it is.
  PlaceTokens(TC::BLUE, {8, 0, 0, 0});
  PlaceTokens(TC::GREEN, {47, 47, 0, 0});
  PlaceTokens(TC::YELLOW, {12, 34, 0, 0});
  Roll(TC::RED, 3);
  RunFor(0.6 + kStep);
  // Captured tokens stop being open as soon as red's walk ends, while their own walk back is still
  // running. The loop below waits for that to finish before the yard state is checked.
  EXPECT_FALSE(token(TC::BLUE, 0).isOpen);
  EXPECT_FALSE(token(TC::GREEN, 0).isOpen);
  EXPECT_TRUE(token(TC::GREEN, 1).isOpen);  // one token of each seat
  EXPECT_FALSE(token(TC::YELLOW, 1).isOpen);
  while (controller().MoveUnderway()) Frame();
  for (Tokens* sent : {&token(TC::BLUE, 0), &token(TC::GREEN, 0), &token(TC::YELLOW, 1)}) {
    EXPECT_EQ(sent->node()->parent(), sent->player->tokensParent);
    // A token in the yard has the whole path of 57 squares ahead of it and just its start point
    // behind it.
    EXPECT_EQ(sent->wayPoints.size(), 57u);
    EXPECT_EQ(sent->reversePoints.size(), 1u);
  }
  // Green's second token stays on 47, sharing the square with red's token.
  EXPECT_EQ(IndexOf(TC::GREEN, 1), 47);
  EXPECT_EQ(IndexOf(TC::YELLOW, 0), 12);
  // The capture earns red another roll, so the turn stays and the dice can be pressed again.
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
  EXPECT_TRUE(seat(TC::RED).profile->diceButton->interactable());
}

// Track square 12 is red's 13th square and green's 39th.
TEST_F(CaptureTest, APressTakesEveryOfferAwaySoNoSecondTokenMovesDuringTheSendBack) {
  StartMatch({});
  PlaceTokens(TC::RED, {10, 20, 0, 0});
  PlaceTokens(TC::GREEN, {39, 0, 0, 0});
  Roll(TC::RED, 3);
  // Both tokens can use the 3, from 10 to 13 and from 20 to 23, so the press on the first has a
  // second offer to withdraw.
  ASSERT_EQ(Offered(TC::RED), (std::vector<int>{0, 1}));
  Click("RedToken0");
  EXPECT_TRUE(Offered(TC::RED).empty());
  RunFor(0.6 + 2 * kStep);  // the walk ends with the capture; green's token walks back now
  ASSERT_TRUE(controller().MoveUnderway());
  // Had its offer survived, this press would take the second token from 20 to 23.
  Click("RedToken1");
  while (controller().MoveUnderway()) Frame();
  EXPECT_EQ(IndexOf(TC::RED, 0), 13);
  EXPECT_EQ(IndexOf(TC::RED, 1), 20);
  EXPECT_EQ(IndexOf(TC::GREEN, 0), 0);
  // One more second gives a late change of turn time to show.
  RunFor(1);
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));  // the capture's extra roll is kept
  EXPECT_TRUE(seat(TC::RED).profile->diceButton->interactable());
}

using SeatDataTest = MainSceneTest;

TEST_F(SeatDataTest, MissMarksShowWhatIsLeftForAnyCount) {
  StartMatch({});
  Player& red = seat(TC::RED);
  // The loops below index four markers, so a different count has to stop the test here.
  ASSERT_EQ(red.missObject.size(), 4u);
  // The number shown is 4 minus the misses, held between 0 and 4: 1 leaves 3, 1000 leaves 0 and -3
  // still shows 4.
  const struct {
    int miss, shown;
  } kCases[] = {{-3, 4}, {0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}, {5, 0}, {1000, 0}, {-1000000, 4}};
  for (const auto& c : kCases) {
    red.HandleMissCount(c.miss);
    int shown = 0;
    for (Node* marker : red.missObject) shown += marker->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shown) << "miss " << c.miss;
    // The shown ones are the first ones.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(red.missObject[i]->activeSelf(), i < c.shown) << "miss " << c.miss;
  }
}

TEST_F(SeatDataTest, ATokenPlaceOutsideThePathIsSkippedAndLogged) {
  StartMatch({});
  Player& red = seat(TC::RED);
  LogCapture log;
  Data data;
  // Each item is a token and its path index, valid from 0 to 57. The indices -1, 58 and 100000
  // fall outside, which gives the three log lines counted at the end.
  data.Items = {{0, -1}, {1, 58}, {2, 100000}, {3, 12}, {0, 57}};
  red.tokenData(data);
  EXPECT_EQ(IndexOf(TC::RED, 0), 57);  // the later, valid item for token 0 still applies
  EXPECT_EQ(IndexOf(TC::RED, 1), 0);
  EXPECT_EQ(IndexOf(TC::RED, 2), 0);
  EXPECT_EQ(IndexOf(TC::RED, 3), 12);
  // On index 12 a token has 57 - 12 = 45 squares ahead, and behind it the 12 squares walked plus
  // the start point, 13 in all.
  EXPECT_EQ(token(TC::RED, 3).wayPoints.size(), 45u);
  EXPECT_EQ(token(TC::RED, 3).reversePoints.size(), 13u);
  // Path indices count from 1 and the way points from 0, so index 12 is wayPoints[11].
  EXPECT_EQ(token(TC::RED, 3).node()->parent(), red.wayPoints[11]->node());
  int logged = 0;
  for (const auto& line : log.lines()) logged += line.find("outside the path") != std::string::npos ? 1 : 0;
  EXPECT_EQ(logged, 3);
}

TEST_F(SeatDataTest, ARestoreToZeroPutsTheTokenBackInItsYard) {
  StartMatch({});
  PlaceTokens(TC::RED, {30, 0, 0, 0});
  Tokens& moved = token(TC::RED, 0);
  ASSERT_TRUE(moved.isOpen);
  Data data;
  data.Items = {{0, 0}};
  seat(TC::RED).tokenData(data);
  EXPECT_FALSE(moved.isOpen);
  // The restored token was the seat's one token out, so the seat as a whole is no longer open
  // either.
  EXPECT_FALSE(seat(TC::RED).open());
  EXPECT_EQ(moved.node()->parent(), seat(TC::RED).tokensParent);
  EXPECT_NEAR(moved.node()->position().x, moved.startPoition->position().x, 0.01f);
  // Even in the yard the token's way point number is that of the first square on its path.
  EXPECT_EQ(moved.currentWaypointNum, seat(TC::RED).wayPoints.front()->place);
}

}  // namespace
}  // namespace ludo::testing

namespace ludo::testing {
namespace {

using StackTest = MainSceneTest;

TEST_F(StackTest, TokensSharingASquareSpreadSoEachCanBePressed) {
  StartMatch({});
  PlaceTokens(TokenColor::RED, {10, 10, 0, 0});
  // Path index 10 is wayPoints[9]. Both tokens are children of this square's node, so the spread
  // is in their positions and not in their parents.
  Node* square = seat(TokenColor::RED).wayPoints[9]->node();
  Node* first = token(TokenColor::RED, 0).node();
  Node* second = token(TokenColor::RED, 1).node();
  ASSERT_EQ(first->parent(), square);
  ASSERT_EQ(second->parent(), square);
  EXPECT_GT(std::abs(first->position().x - second->position().x), 10.f);
  Roll(TokenColor::RED, 3);
  EXPECT_EQ(Offered(TokenColor::RED), (std::vector<int>{0, 1}));
  Click("RedToken0");  // the one drawn below is reachable too
  RunFor(0.6 + kStep);
  EXPECT_EQ(IndexOf(TokenColor::RED, 0), 13);
  EXPECT_EQ(IndexOf(TokenColor::RED, 1), 10);
  EXPECT_NEAR(second->position().x, square->position().x, 0.01f);  // alone again, centred
}

}  // namespace
}  // namespace ludo::testing

namespace ludo::testing {
namespace {

using TokenTest = MainSceneTest;

TEST_F(TokenTest, APressOnATokenThatCannotPlayChangesNothing) {
  StartMatch({});
  PlaceTokens(TokenColor::RED, {10, 0, 0, 0});
  // Token 0 is out on the track and token 1 is in the yard; without a roll neither is offered, so
  // both presses must be ignored.
  Click("RedToken0");  // no roll yet
  Click("RedToken1");
  RunFor(1);
  EXPECT_EQ(IndexOf(TokenColor::RED, 0), 10);
  EXPECT_EQ(IndexOf(TokenColor::RED, 1), 0);
  EXPECT_EQ(TurnSeat(), &seat(TokenColor::RED));
}

// The press moves a token by the number the seat offered it for, whatever the seat held before.
TEST_F(TokenTest, AnOfferedTokenMovesByTheNumberOfTheOffer) {
  StartMatch({});
  PlaceTokens(TokenColor::RED, {10, 20, 0, 0});
  Player& red = seat(TokenColor::RED);
  // A leftover 5 would carry token 0 from 10 to 15, while the offer made for the rolled 3 takes it
  // to 13.
  red.diceNum(5);
  Roll(TokenColor::RED, 3);
  ASSERT_EQ(Offered(TokenColor::RED), (std::vector<int>{0, 1}));
  Click("RedToken0");
  RunFor(0.6 + kStep);
  EXPECT_EQ(IndexOf(TokenColor::RED, 0), 13);
  EXPECT_EQ(red.diceNum(), 3);
}

TEST_F(TokenTest, BackInTheYardATokenIsOpenOnlyInATournament) {
  StartMatch({});
  for (const bool tournament : {false, true}) {
    MatchMode::isTournament = tournament;
    PlaceTokens(TokenColor::RED, {20, 0, 0, 0});
    Tokens& t = token(TokenColor::RED, 0);
    // ResetToken is called directly here with no walk back before it, so the test moves the node
    // to the start point itself.
    t.node()->position(t.startPoition->position());
    t.ResetToken();
    EXPECT_EQ(t.wayPoints.size(), 57u);
    ASSERT_EQ(t.reversePoints.size(), 1u);
    EXPECT_EQ(t.reversePoints[0], t.startPoition);
    // Path and parent are reset alike in both modes; the open state of the token and of its seat
    // is what differs.
    EXPECT_EQ(t.isOpen, tournament);
    EXPECT_EQ(seat(TokenColor::RED).open(), tournament);
    EXPECT_EQ(t.node()->parent(), seat(TokenColor::RED).tokensParent);
    t.currentIndex = 0;
  }
}

}  // namespace
}  // namespace ludo::testing
