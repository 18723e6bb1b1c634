// What the seat panels tell during a local match: the clock's warning, no miss marks, "no move", the last roll.
#include "client/board/board_art.h"
#include "main_scene_fixture.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;
using TurnFeedbackTest = MainSceneTest;

TEST_F(TurnFeedbackTest, TheClockWarnsInItsLastFiveSecondsWithTheSecondsLeft) {
  StartMatch({});
  RunFor(19.8);  // the clock started at 1 s: 5.2 s left
  EXPECT_FALSE(Shown("RedClockWarning"));
  RunFor(0.4);  // 4.8 s left
  ASSERT_TRUE(Shown("RedClockWarning"));
  EXPECT_EQ(TextOf("RedClockWarning"), "5");
  RunFor(3);
  EXPECT_EQ(TextOf("RedClockWarning"), "2");
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 3));
  EXPECT_FALSE(Shown("RedClockWarning"));
  EXPECT_FALSE(Shown("GreenClockWarning"));
}

TEST_F(TurnFeedbackTest, ALocalMatchCountsNoMissedTurnsSoItsPanelsShowNoMissMarks) {
  StartMatch({});
  const auto marksShown = [this] {
    int shown = 0;
    for (Player* s : controller().fourplayers)
      for (const auto* marks : {&s->missObject, &s->crossObject})
        for (Node* mark : *marks) shown += mark->activeInHierarchy() ? 1 : 0;
    return shown;
  };
  EXPECT_EQ(marksShown(), 0);
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 27));  // red's turn ran out
  ASSERT_TRUE(RunUntilTurnOf(TC::RED, 27));    // and green's
  EXPECT_EQ(marksShown(), 0);
}

TEST_F(TurnFeedbackTest, ARollThatCanMoveNothingSaysSo) {
  StartMatch({});
  EXPECT_FALSE(Shown("RedNoMove"));
  Roll(TC::RED, 4);  // every token in the yard
  ASSERT_TRUE(Shown("RedNoMove"));
  EXPECT_EQ(TextOf("RedNoMove"), "NO MOVE");
  RunFor(PlayerProfile::kNoMoveSeconds);
  EXPECT_FALSE(Shown("RedNoMove"));
  // A roll that moves a token says nothing of the kind.
  PlaceTokens(TC::GREEN, {10, 0, 0, 0});
  ASSERT_EQ(TurnSeat(), &seat(TC::GREEN));
  Roll(TC::GREEN, 4);
  EXPECT_FALSE(Shown("GreenNoMove"));
}

TEST_F(TurnFeedbackTest, EachSeatsLastRollStaysInItsDiceSlotWhileOthersPlay) {
  StartMatch({});
  EXPECT_FALSE(Shown("RedLastRoll"));
  Roll(TC::RED, 4);
  ASSERT_TRUE(RunUntilTurnOf(TC::GREEN, 1));
  ASSERT_TRUE(Shown("RedLastRoll"));
  EXPECT_FALSE(Shown("RedDice"));  // the dice themselves belong to the seat with the turn
  const Sprite& shown = Find("RedLastRoll")->GetComponent<Image>()->sprite();
  EXPECT_EQ(shown.texture, GameController::GetSprite(4)->texture);
  Roll(TC::GREEN, 2);
  ASSERT_TRUE(RunUntilTurnOf(TC::RED, 1));
  EXPECT_EQ(Find("GreenLastRoll")->GetComponent<Image>()->sprite().texture, GameController::GetSprite(2)->texture);
  EXPECT_EQ(Find("RedLastRoll")->GetComponent<Image>()->sprite().texture, GameController::GetSprite(4)->texture);
}

}  // namespace
}  // namespace ludo::testing
