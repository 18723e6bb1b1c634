// The match screen of a private table (its code over the title, the invitation shared from there) and of a
// tournament (the countdown, each seat's points), with pictures of both (LUDO_SCREENSHOT_DIR keeps them).
#include <SDL.h>

#include <map>

#include "client/lobby/sharing.h"
#include "client/platform/clipboard.h"
#include "match_scene_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

namespace key = protocol::match::key;

// Renders the match screen with the local member on green. SeatEveryone sends the information
// common to all tables and lets a test add the keys that make the table private or a tournament,
// and Notice reads back what the player was told.
class PrivateAndTournamentMatchTest : public WithOffscreenPictures<MatchSceneTest> {
 protected:
  void SetUp() override {
    OpenRenderer();
    // A fatal failure inside OpenRenderer only leaves that function, so SetUp has to stop by
    // itself before it opens the match.
    if (HasFatalFailure()) return;
    OpenMatch(TokenColor::GREEN);
  }
  // "Info" of four seated members with the extra keys of a private table or a tournament.
  void SeatEveryone(const std::function<void(protocol::ParamObject&)>& extra) {
    // The fixture's Info takes no further keys and always sends points. Here the points are left
    // out unless a test adds them.
    const std::vector<std::string> names = {"ann", "me", "bob", "cy"};
    protocol::ParamObject info;
    info.PutUtfStringArray(key::kUserName, names);
    info.PutBoolArray(key::kIsPlayer, std::vector<bool>(4, true));
    info.PutUtfStringArray(key::kTokenData, std::vector<std::string>(4, "[]"));
    info.PutIntArray(key::kMissCount, std::vector<std::int32_t>(4, 0));
    info.PutUtfStringArray(key::kNickName, names);
    extra(info);
    Say(match::kInfo, info);
  }
  std::string Notice() {
    Node* layer = Find("NoticeLayer");
    if (layer == nullptr) return "<no notice layer>";
    // Goes from the last child to the first, so the latest visible notice wins. The index is
    // unsigned and is tested before it is lowered: two children give 1, then 0, and none skips the
    // loop.
    for (std::size_t i = layer->childCount(); i-- > 0;)
      if (layer->child(i)->activeSelf()) return layer->child(i)->GetComponentInChildren<ludo::Text>()->text();
    return "<no notice>";
  }
};

TEST_F(PrivateAndTournamentMatchTest, APrivateTableShowsItsCodeAndCopiesTheInvitation) {
  // The same match is first seated as an ordinary table, so the code can only come from the second
  // information.
  SeatEveryone([](protocol::ParamObject&) {});
  EXPECT_FALSE(Shown("PrivateTable")) << "an ordinary table has no code";
  SeatEveryone([](protocol::ParamObject& info) {
    info.PutBool(key::kIsPrivate, true);
    info.PutUtfString(key::kPrivateCode, "QX7P2M");
  });
  Render("match-private-table");
  ASSERT_TRUE(Shown("PrivateTable"));
  EXPECT_EQ(TextOf("PrivateTableCode"), "Code: QX7P2M");
  EXPECT_FALSE(Shown("TournamentTimer"));

  // The window's display stands behind the clipboard; SDL's dummy video driver plays it here.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  // Sharing copies to the clipboard, which needs SDL's video part, so the test stops here if that
  // cannot start.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Click("PrivateTableShareButton");
  EXPECT_EQ(ClipboardText(), "I challenge you in Ludo game. This is the private table codeQX7P2M");
  // Video and its hint are put back as they were, so that later tests in this process do not
  // inherit the dummy driver.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  EXPECT_EQ(Notice(), Sharing::kInvitationCopiedNotice);
}

TEST_F(PrivateAndTournamentMatchTest, ATournamentShowsItsCountdownAndEachSeatsPoints) {
  SeatEveryone([](protocol::ParamObject& info) {
    info.PutBool(key::kIsTournament, true);
    info.PutIntArray(key::kTournamentPoints, {3, 7, 0, 12});
  });
  // The points are sent in the order of the names, but the seats turn with the local member's
  // colour. Looking them up by name keeps the check independent of the seating.
  const std::map<std::string, std::string> points = {{"ann", "3"}, {"me", "7"}, {"bob", "0"}, {"cy", "12"}};
  int seated = 0;
  for (const LoadPlayer& seat : SFSEventHandler::instance()->fourPlayers) {
    SCOPED_TRACE(seat.player->key);
    // Must stop the test when a seat holds an unknown name, because at() would throw below.
    ASSERT_TRUE(points.count(seat.player->username()));
    EXPECT_TRUE(seat.player->tournamentPointsObject->activeInHierarchy());
    EXPECT_EQ(seat.player->tournamentPointText->text(), points.at(seat.player->username()));
    ++seated;
  }
  // Proves that the loop saw all four seats. With an empty list it would have checked nothing and
  // passed.
  EXPECT_EQ(seated, 4);
  struct Case {
    int time;
    const char* text;
  };
  for (const Case& c : {Case{605, "10:05"}, Case{59, "00:59"}, Case{0, "00:00"}, Case{5400, "90:00"}}) {
    protocol::ParamObject time;
    time.PutInt(key::kTime, c.time);
    Say(match::kTournamentTimer, time);
    EXPECT_EQ(TextOf("TournamentTimerText"), c.text);
  }
  // Collecting the boot and starting a turn bring the match into play, so the picture shows the
  // countdown during the game and not only while waiting.
  Say(match::kCollectBoot);
  Turn("me", 3, true);
  protocol::ParamObject time;
  time.PutInt(key::kTime, 487);
  Say(match::kTournamentTimer, time);
  Render("match-tournament");
  EXPECT_TRUE(Shown("TournamentTimer"));
  EXPECT_FALSE(Shown("PrivateTable"));
}

TEST_F(PrivateAndTournamentMatchTest, AnOrdinaryMatchShowsNoPoints) {
  // Adds neither the tournament flag nor points, so the points must be hidden on all seats and not
  // shown as zeros.
  SeatEveryone([](protocol::ParamObject&) {});
  for (const LoadPlayer& seat : SFSEventHandler::instance()->fourPlayers)
    EXPECT_FALSE(seat.player->tournamentPointsObject->activeInHierarchy()) << seat.player->key;
}

}  // namespace
}  // namespace ludo::testing
