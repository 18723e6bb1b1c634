// The daily-reward panel in the lobby: "Collect" or the countdown from each record, one countdown at a time,
// and the collect button off from its press until the next record.
#include "client/lobby/rewards.h"

#include <gtest/gtest.h>

#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

class RewardsTest : public LobbyFixture {
 protected:
  void SetUp() override { EnterLobby(); }
  std::string TimeText() { return TextOf("TimeText"); }
  bool CollectOn() { return ButtonOf("CollectButton")->interactable(); }
  std::size_t Countdowns() { return Routines::CountOf(Find("RewardsPanel")->GetComponent<Rewards>()); }
};

TEST_F(RewardsTest, EachRecordShowsCollectOrTheFirstCountdownText) {
  struct Case {
    int bonusDiff;
    const char* text;
    bool collectable;
  };
  // The first text is shown after the countdown's first frame.
  const Case cases[] = {{1000, "07:19:59", false}, {1439, "00:00:59", false}, {0, "23:59:59", false},
                        {1440, "Collect", true},   {5000, "Collect", true},   {1, "23:58:59", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bonusDiff);
    AnswerReward(c.bonusDiff);
    EXPECT_EQ(TimeText(), c.text);
    EXPECT_EQ(CollectOn(), c.collectable);
  }
}

TEST_F(RewardsTest, CountdownFollowsFrameTimeAndStopsAtZero) {
  AnswerReward(1439);
  RunFor(30);
  EXPECT_EQ(TimeText(), "00:00:29");
  RunFor(40);
  EXPECT_EQ(TimeText(), "00:00:00");
  EXPECT_FALSE(CollectOn()) << "the button waits for a record that says the reward is due";
  EXPECT_EQ(Countdowns(), 0u);
}

TEST_F(RewardsTest, ANewRecordReplacesTheRunningCountdown) {
  AnswerReward(0);     // 24 hours to go
  AnswerReward(1439);  // then one minute
  EXPECT_EQ(Countdowns(), 1u);
  RunFor(61);
  EXPECT_EQ(TimeText(), "00:00:00") << "the first countdown must not go on writing";
  AnswerReward(1000);
  AnswerReward(1440);
  RunFor(2);
  EXPECT_EQ(TimeText(), "Collect");
  EXPECT_EQ(Countdowns(), 0u);
}

TEST_F(RewardsTest, CollectSendsGetRewardsAndStaysOffUntilTheNextRecord) {
  AnswerReward(1440);
  ASSERT_TRUE(CollectOn());
  Click("CollectButton");
  EXPECT_FALSE(CollectOn());
  AwaitRequest("GetRewards");
  EXPECT_EQ(RequestCount("GetRewards"), 1u);
  Answer("GetRewards", Status(false, "Your next daily reward is ready in 1 min."));
  EXPECT_FALSE(CollectOn()) << "a refusal alone changes nothing";
  AnswerReward(1440);
  EXPECT_TRUE(CollectOn());
  Click("CollectButton");
  Answer("GetRewards", Status(true, "You collected your daily reward of 100 coins."));
  AnswerReward(0);
  EXPECT_FALSE(CollectOn());
  EXPECT_EQ(TimeText(), "23:59:59");
}

}  // namespace
}  // namespace ludo::testing
