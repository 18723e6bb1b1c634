// The waiting panel's class-level values, the waiting-room entry and the free-text chat box of the match screen.
#include "client/match/player_wait_item_list.h"
#include "client/match/sfs_chat_box.h"
#include "client/match/waiting_screen.h"
#include "match_scene_fixture.h"

namespace ludo::testing {
namespace {

using ChatAndWaitingTest = MatchSceneTest;

TEST_F(ChatAndWaitingTest, TheWaitingFlagSetBeforeAnyScreenIsAppliedOnlyAtTheNextChange) {
  // No match screen is open yet, so the flag and the counter have to be kept without one.
  WaitingScreen::showWaitScreen(true);
  WaitingScreen::counter(0);
  EXPECT_TRUE(WaitingScreen::showWaitScreen());
  OpenMatch();
  EXPECT_NE(WaitingScreen::instance(), nullptr);
  // Given again now that the screen exists, so that its label has a value to show.
  WaitingScreen::counter(0);
  EXPECT_EQ(TextOf("WaitCounter"), "0");
  WaitingScreen::showWaitScreen(false);
  EXPECT_FALSE(Shown("WaitScreen"));
}

TEST_F(ChatAndWaitingTest, AnEmptyPictureAddressKeepsThePicture) {
  OpenMatch();
  PlayerWaitItemList& entry = *handler().waitPlayers[0];
  // Copied before the call, so the comparison is with the picture as it was.
  const Sprite before = entry.playerImage->sprite();
  entry.url("");
  EXPECT_EQ(entry.playerImage->sprite().texture, before.texture);
  entry.username("Ann");
  EXPECT_EQ(entry.usernameText->text(), "Ann");
}

TEST_F(ChatAndWaitingTest, SendingTypedTextKeepsAnOpenBoxAndAnEmptySendHidesIt) {
  OpenMatch();
  SFSChatBox& box = *Find("Match")->FindChild("ChatBox")->GetComponent<SFSChatBox>();
  box.Show();
  EXPECT_TRUE(Shown("ChatBox"));
  Type("hi <b>all</b>");
  // Without an argument the typed text is sent and the field emptied, which sets up the empty send
  // that follows.
  box.SendNewMsg();
  EXPECT_TRUE(Shown("ChatBox"));
  EXPECT_EQ(box.msgInputField->text(), "");
  // The field is empty now, so the box hides, and the list of sent texts below shows that the
  // argument did not go out.
  box.SendNewMsg("ignored");
  EXPECT_FALSE(Shown("ChatBox"));
  ClientBarrier();
  std::vector<std::string> sent;
  for (const auto& m : peer.ReceivedOf<protocol::PublicMessage>())
    if (m.text.rfind("barrier", 0) != 0) sent.push_back(m.text);  // with no room set: the client's default room
  EXPECT_EQ(sent, std::vector<std::string>{"hi <b>all</b>"});
}

TEST_F(ChatAndWaitingTest, TheHistoryShowsNamesAndTextAsTypedAndKeepsOnlyWhatItShows) {
  OpenMatch();
  SFSChatBox& box = *Find("Match")->FindChild("ChatBox")->GetComponent<SFSChatBox>();
  box.showHistoryUpto = 2;
  const RoomPtr room = SFS::currentRoom();
  // A copy that differs only in its id, so the message from it can be dropped for no other reason.
  auto other = std::make_shared<gameclient::Room>(*room);
  other->id = room->id + 1;
  box.OnPublicMessage("</b><i>eve", "<color=red>win</color>", room);
  box.OnPublicMessage("bob", "from another room", other);
  box.OnPublicMessage("ann", "a & b", room);
  // Markup in names and texts is escaped and only the box's own bold tags remain. The message from
  // the other room takes up neither of the two places.
  EXPECT_EQ(box.recentMessagesText->text(),
            "<b>&lt;/b&gt;&lt;i&gt;eve</b> : &lt;color=red&gt;win&lt;/color&gt;\n<b>ann</b> : a &amp; b\n");
  // Far more messages than the limit of 2: the stored list must shrink with the display and end
  // with the newest, 999.
  for (int i = 0; i < 1000; ++i) box.OnPublicMessage("flood", std::to_string(i), room);
  EXPECT_EQ(box.recentMessages.size(), 2u);
  EXPECT_EQ(box.recentMessages.back().msg, "999");
}

}  // namespace
}  // namespace ludo::testing
