// Pictures of the "Tournament" scene while waiting, playing and at the result (LUDO_SCREENSHOT_DIR keeps them).
#include "client/match/online_result.h"
#include "match_scene_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

namespace key = protocol::match::key;

class MatchRenderTest : public WithOffscreenPictures<MatchSceneTest> {};

TEST_F(MatchRenderTest, WaitingPlayingAndResult) {
  OpenRenderer();
  OpenMatch(TokenColor::GREEN);
  protocol::ParamObject count;
  count.PutInt(key::kCount, 12);
  Say(match::kWaitCounter, count);
  Info({"ann", "me", "", ""});  // a table of four: the server keeps each member's place in its list
  Render("match-waiting");
  EXPECT_TRUE(Shown("WaitEntry2"));  // the local member on the green seat
  EXPECT_TRUE(Shown("WaitEntry1"));  // ann three places after the local member, round the board
  EXPECT_FALSE(Shown("WaitEntry3"));
  EXPECT_EQ(TextOf("WaitCounter"), "12");

  Say(match::kCollectBoot);
  Info({"ann", "me", "bob", "cy"},
       {R"([{"tokenId":0,"tokenPlace":9},{"tokenId":1,"tokenPlace":30}])", R"([{"tokenId":2,"tokenPlace":1}])",
        R"([{"tokenId":3,"tokenPlace":22}])", "[]"});
  Turn("me", 20, true);
  peer.Send(protocol::PublicMessageNotice{roomId, kAnnId, R"({"msgType":1,"msgNumber":1})", {}});
  peer.Send(protocol::PublicMessageNotice{roomId, kBobId, R"({"msgType":-1,"msgNumber":2})", {}});
  PeerBarrier();
  Render("match-playing");
  EXPECT_FALSE(Shown("PlayerWaitScreen"));
  EXPECT_TRUE(Shown("YourTurn"));
  EXPECT_TRUE(Shown("GreenClockWarning"));  // 20 of 25 seconds used

  protocol::ParamObject win;
  win.PutUtfStringArray(key::kWinnerName, {"me", "ann", "bob", "cy"});
  win.PutInt(key::kTotalPlayer, 4);
  win.PutIntArray(key::kWinnerCount, {1, 2, 3, 4});
  win.PutIntArray(key::kColorIndex, {2, 3, 0, 1});
  Say(match::kWinner, win);
  Render("match-result");
  EXPECT_TRUE(Shown("WinPopup"));
  // Each line takes the colour of the seat its member sat on.
  const WinData data = Find("OnlineResult")->GetComponent<OnlineResult>()->Data();
  EXPECT_EQ(data.color, (std::vector<TokenColor>{TokenColor::GREEN, TokenColor::BLUE, TokenColor::YELLOW, TokenColor::RED}));

  // Names on no seat (members gone from the board) take the server's colour, numbered from 1 on the wire.
  win.PutUtfStringArray(key::kWinnerName, {"zed", "yan"});
  win.PutIntArray(key::kWinnerCount, {1, 2});
  win.PutIntArray(key::kColorIndex, {4, 2});
  Say(match::kWinner, win);
  PeerBarrier();
  EXPECT_EQ(Find("OnlineResult")->GetComponent<OnlineResult>()->Data().color,
            (std::vector<TokenColor>{TokenColor::YELLOW, TokenColor::BLUE}));
}

}  // namespace
}  // namespace ludo::testing
