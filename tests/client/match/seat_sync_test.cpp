// Seating from the match information, turns and the dice, misses and quick chat on the real "Tournament" scene.
#include "client/platform/audio_backend.h"
#include "match_scene_fixture.h"

namespace ludo::testing {
namespace {

using SeatSyncTest = MatchSceneTest;

TEST_F(SeatSyncTest, MembersSitAfterTheLocalColourInTheServersOrder) {
  struct Case {
    TokenColor color;
    std::vector<std::string> names;
    std::array<const char*, 4> seats;  // names on seat indices 0..3
  };
  const Case cases[] = {
      {TokenColor::GREEN, {"ann", "me", "bob", "cy"}, {"cy", "ann", "me", "bob"}},
      {TokenColor::RED, {"me", "", "bob"}, {"me", "", "bob", ""}},
      {TokenColor::YELLOW, {"ann", "me"}, {"ann", "", "", "me"}},
      {TokenColor::BLUE, {"ann", "bob"}, {"", "", "", ""}},  // the local member is not listed: nothing changes
  };
  for (const Case& c : cases) {
    OpenMatch(c.color);  // a fresh screen each time; the connection and the room stay
    Info(c.names);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(seat(s).username(), c.seats[s]) << "seat " << s << " of case " << c.seats[0];
  }
}

TEST_F(SeatSyncTest, ALaterInformationMovesTokensAndEmptiesTheSeatOfWhoeverLeft) {
  OpenMatch();
  Info({"me", "ann", "bob"});
  EXPECT_TRUE(Shown("WaitEntry1"));
  Info({"me", "ann"}, {R"([{"tokenId":0,"tokenPlace":5}])", R"([{"tokenId":2,"tokenPlace":1}])"});
  EXPECT_EQ(seat(0).tokens[0]->currentIndex, 5);
  EXPECT_EQ(seat(1).tokens[2]->currentIndex, 1);
  EXPECT_EQ(seat(2).username(), "");
  EXPECT_FALSE(Shown("GreenPanel"));
  EXPECT_FALSE(Shown("WaitEntry2"));
  EXPECT_TRUE(Shown("BluePanel"));
}

TEST_F(SeatSyncTest, TheTurnShowsTheRingAndOnlyAnActiveDiceCanBeTapped) {
  OpenMatch();
  Info({"me", "ann"});
  peer.ClearReceived();
  Turn("me", 3, false);
  EXPECT_TRUE(Shown("TurnImage"));
  EXPECT_FALSE(seat(0).isMyturn());
  seat(0).profile->OnDiceClick();
  EXPECT_TRUE(Commands().empty());  // not the member's turn yet: the tap sends nothing

  Turn("me", 4, true);
  EXPECT_TRUE(seat(0).isMyturn());
  EXPECT_TRUE(Shown("YourTurn"));
  Click("RedDice");
  EXPECT_EQ(Commands(), std::vector<std::string>{match::kDiceNumber});
  EXPECT_FALSE(Find("RedDice")->GetComponent<Button>()->interactable());

  Turn("ann", 1, true);  // another member's turn clears the local displays
  EXPECT_FALSE(seat(0).isMyturn());
  EXPECT_FALSE(ActiveSelf(seat(0).profile->dice_));
}

TEST_F(SeatSyncTest, ATurnReportThatCrossedTheRollOnTheWayDoesNotOfferTheDiceAgain) {
  OpenMatch();
  Info({"me", "ann"});
  Turn("me", 2, true);
  Click("RedDice");
  Turn("me", 3, true);  // sent by the server before it had the roll
  EXPECT_FALSE(Find("RedDice")->GetComponent<Button>()->interactable());
  seat(0).profile->OnDiceClick();
  EXPECT_EQ(Commands(), std::vector<std::string>{match::kDiceNumber});  // one roll asked for, not two
  Dice("me", 6, {}, false);
  Turn("me", 0, true);  // the same member's next roll
  EXPECT_TRUE(Find("RedDice")->GetComponent<Button>()->interactable());
}

TEST_F(SeatSyncTest, TheClockSoundsOnlyPastFourteenSeconds) {
  OpenMatch();
  Info({"me", "ann"});
  const AudioBackend& audio = AudioBackend::Default();
  if (!audio.Ready()) GTEST_SKIP() << "no sound output to count effects on";
  int before = audio.effectsStarted();
  Turn("ann", 14);
  EXPECT_EQ(audio.effectsStarted(), before);
  Turn("ann", 14.5);
  EXPECT_EQ(audio.effectsStarted(), before + 1);
}

TEST_F(SeatSyncTest, ARollOffersTheServersTokensAndAnUnplayableRollEndsTheTurn) {
  OpenMatch();
  Info({"me", "ann"}, {R"([{"tokenId":1,"tokenPlace":55}])"});
  Writes();
  Dice("me", 6, {1}, true);  // token 1 has two squares left, the server's list still decides
  RunFor(1.1);
  EXPECT_TRUE(seat(0).tokens[1]->canPlay);
  EXPECT_FLOAT_EQ(seat(0).tokens[1]->node()->localScale().x, 1.1f);
  EXPECT_FALSE(seat(0).tokens[0]->canPlay);
  Dice("me", 3, {}, false);
  RunFor(1.1);
  EXPECT_EQ(Writes(), (std::vector<std::string>{"turnOver=true", "turnOverPlayer=me"}));
  Dice("ann", 2, {}, false);  // another member's unplayable roll is reported by that member's client
  RunFor(1.1);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(SeatSyncTest, MissesAndQuickChatReachTheSendersSeat) {
  OpenMatch();
  Info({"me", "ann"});
  protocol::ParamObject miss;
  miss.PutUtfString(match::key::kUserName, "ann");
  miss.PutInt(match::key::kMissCount, 3);
  Say(match::kTurnMiss, miss);
  int shown = 0;
  for (Node* mark : seat(1).missObject) shown += mark->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);

  peer.Send(protocol::PublicMessageNotice{roomId, kAnnId, R"({"msgType":1,"msgNumber":1})", {}});
  peer.Send(protocol::PublicMessageNotice{roomId, kAnnId, R"({"msgType":0,"msgNumber":2})", {}});
  peer.Send(protocol::PublicMessageNotice{roomId, 7, R"({"msgType":1,"msgNumber":99})", {}});
  peer.Send(protocol::PublicMessageNotice{roomId, 7, "plain words", {}});
  PeerBarrier();
  EXPECT_TRUE(Shown("BlueBubble"));
  EXPECT_EQ(TextOf("BlueBubble"), handler().messages[1]);
  EXPECT_TRUE(Shown("BlueEmoji"));
  EXPECT_FALSE(Shown("RedBubble"));  // a number outside the list, or free text, shows nothing
}

}  // namespace
}  // namespace ludo::testing
