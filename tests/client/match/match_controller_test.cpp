// The match controller on the real "Tournament" scene: the server's commands, panels, pause and resume, reconnection.
#include "client/match/waiting_screen.h"
#include "match_scene_fixture.h"

namespace ludo::testing {
namespace {

using MatchControllerTest = MatchSceneTest;

// Covers both outcomes of a join in one test: OpenMatch joins and the table's name appears, then
// the scene is loaded a second time for a table whose join is refused.
TEST_F(MatchControllerTest, JoiningShowsTheRoomAndAFailedJoinShowsRoomFull) {
  OpenMatch();
  EXPECT_EQ(TextOf("RoomId"), kRoom);
  EXPECT_FALSE(Shown("RoomFullPopUp"));
  // With this type in peer.silent the answer to the second join comes from the test itself, as the
  // error sent below. It has to be in place before the scene load, which starts the join.
  peer.silent.insert(protocol::MessageType::kJoinRoom);
  ZoneManager::gameRoom = "Table-gone";
  ASSERT_TRUE(engine().LoadSceneNow("Tournament"));
  peer.Send(protocol::JoinRoomError{protocol::ErrorCode::kRoomFull, "full"});
  ASSERT_TRUE(PumpUntil([&] { return Shown("RoomFullPopUp"); }));
}

TEST_F(MatchControllerTest, TheFailurePanelsShowTheirTexts) {
  OpenMatch();
  // A status of false turns the information into a refusal, and its message becomes the text of
  // the panel.
  protocol::ParamObject refused;
  refused.PutBool(match::key::kStatus, false);
  refused.PutUtfString(match::key::kMessage, "No such table");
  Say(match::kInfo, refused);
  EXPECT_TRUE(Shown("ErrorCommonPopUp"));
  EXPECT_EQ(TextOf("ErrorCommonPopUpText"), "No such table");
  EXPECT_EQ(SeatOf("me"), nullptr);  // a refused information seats nobody

  Say(match::kGameFail);
  EXPECT_EQ(TextOf("GameFailPopUpText"), SFSGame::kGameFailText);
  // The boot command reuses the panel that kGameFail has just filled with its fixed text, so the
  // second check also proves that the server's message replaced the earlier one.
  protocol::ParamObject boot;
  boot.PutUtfString(match::key::kMessage, "Your balance is too low");
  Say(match::kBootPlayer, boot);
  EXPECT_TRUE(Shown("GameFailPopUp"));
  EXPECT_EQ(TextOf("GameFailPopUpText"), "Your balance is too low");
  Say(match::kWinnerFail);
  EXPECT_EQ(TextOf("ApiErrorPopUpText"), SFSGame::kApiErrorText);
}

TEST_F(MatchControllerTest, TheWaitingCountShowsAndHides) {
  OpenMatch();
  protocol::ParamObject count;
  count.PutInt(match::key::kCount, 3);
  Say(match::kWaitCounter, count);
  EXPECT_TRUE(Shown("WaitScreen"));
  EXPECT_EQ(TextOf("WaitCounter"), "3");
  count.PutInt(match::key::kCount, 0);
  Say(match::kWaitCounter, count);
  EXPECT_FALSE(Shown("WaitScreen"));
  // No zero count follows this 5, so it is the turn that must take the screen away. The static
  // flag is checked as well as the node, since both have to be cleared.
  count.PutInt(match::key::kCount, 5);
  Say(match::kWaitCounter, count);
  Turn("ann");
  EXPECT_FALSE(Shown("WaitScreen"));
  EXPECT_FALSE(WaitingScreen::showWaitScreen());
}

TEST_F(MatchControllerTest, TournamentTimerAndCollectBoot) {
  OpenMatch();
  protocol::ParamObject time;
  time.PutInt(match::key::kTime, 0);
  Say(match::kTournamentTimer, time);
  EXPECT_EQ(TextOf("TournamentTimerText"), "00:00");
  // A countdown at zero does not start play: the waiting screen stays until the boot is collected.
  EXPECT_TRUE(Shown("PlayerWaitScreen"));
  protocol::ParamObject boot;
  boot.PutDouble(match::key::kAmount, 500);
  Say(match::kCollectBoot, boot);
  EXPECT_DOUBLE_EQ(SFSGame::loadCollectBoot.collectBootAmount, 500);
  EXPECT_FALSE(Shown("PlayerWaitScreen"));
}

TEST_F(MatchControllerTest, GetSpriteTakesTheLastEntryOfAFace) {
  OpenMatch();
  EXPECT_EQ(SFSGame::GetSprite(7), nullptr);
  game().diceSpriteList.push_back({3, Sprite{}});
  // Compares addresses, so the entry itself is identified and not a sprite that merely looks the
  // same. The address is taken after push_back, which may move the list's elements.
  EXPECT_EQ(SFSGame::GetSprite(3), &game().diceSpriteList.back().dice);
}

TEST_F(MatchControllerTest, PlayComFalseChangesNothing) {
  OpenMatch();
  protocol::ParamObject com;
  com.PutBool(match::key::kStatus, false);
  Say(match::kPlayCom, com);
  EXPECT_TRUE(SFS::currentRoom());
  // Waits until everything the client sent has arrived. Without it the list could be empty only
  // because a LeaveRoom was still on its way.
  ClientBarrier();
  EXPECT_TRUE(peer.ReceivedOf<protocol::LeaveRoom>().empty());
}

TEST_F(MatchControllerTest, QuickChatSendsTheJsonToTheRoom) {
  OpenMatch();
  game().SendMsg(2);
  game().SendEmoji(1);
  ClientBarrier();
  std::vector<std::string> texts;
  // Keeps the messages addressed to the joined room in the order they came: SendMsg(2) gives type
  // 1 with number 2, then SendEmoji(1) gives type -1 with number 1.
  for (const auto& m : peer.ReceivedOf<protocol::PublicMessage>())
    if (m.room == roomId) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{R"({"msgType":1,"msgNumber":2})", R"({"msgType":-1,"msgNumber":1})"}));
}

TEST_F(MatchControllerTest, ResumingWhileConnectedAsksForTheInformationAndDropsMovesForASecond) {
  OpenMatch();
  // Drops what joining sent, so that the command list below holds nothing but what the resume
  // caused.
  peer.ClearReceived();
  engine().ApplicationPause(true);
  EXPECT_TRUE(SFSGame::isPause);
  engine().ApplicationPause(false);
  EXPECT_EQ(Commands(), std::vector<std::string>{match::kGetInfo});
  EXPECT_FALSE(Shown("Spinner"));
  // isPause outlives the resume by a second: still set after 0.9 seconds, cleared by 1.1. Moves
  // that arrive in between are dropped, and the information asked for makes up for them.
  RunFor(0.9);
  EXPECT_TRUE(SFSGame::isPause);
  RunFor(0.2);
  EXPECT_FALSE(SFSGame::isPause);
}

TEST_F(MatchControllerTest, ResumingWithoutAConnectionReconnectsAndAFailureOnlyHidesTheSpinner) {
  OpenMatch();
  const std::uint16_t closed = ClosedPort();
  peer.Drop();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connectedToServer(); }));
  EXPECT_TRUE(Shown("RetryPopUp"));
  // Hides the panel that the lost connection raised. Otherwise the last checks could not tell
  // whether the failed reconnection had raised it again.
  Find("RetryPopUp")->SetActive(false);
  // Points the client at a port where nobody listens, so the reconnection must fail. This has to
  // come before the resume, which starts the attempt.
  SFS::Configure(SFSConfig("test", "127.0.0.1", closed, ""));
  engine().ApplicationPause(true);
  engine().ApplicationPause(false);
  EXPECT_TRUE(Shown("Spinner"));
  ASSERT_TRUE(RunUntil([&] { return !Shown("Spinner"); }));
  EXPECT_FALSE(Shown("RetryPopUp"));
  EXPECT_FALSE(Shown("MessagePopUp"));
}

TEST_F(MatchControllerTest, TheRetryRejoinsOrSaysTheGameIsOver) {
  OpenMatch();
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
  // The retry first probes whether the network can be reached. A file URL lets that probe succeed
  // without a network, as long as the README exists in the source directory.
  SFSGame::reachabilityProbe = "file://" + std::string(LUDO_SOURCE_DIR) + "/README.md";
  Click("RetryButton");
  EXPECT_FALSE(Shown("RetryPopUp"));
  // Waits for both signs of a finished retry, the room and the hidden spinner. RunUntil is needed
  // because its frames also advance the clocks.
  ASSERT_TRUE(RunUntil([&] { return SFS::currentRoom() != nullptr && !Shown("Spinner"); }));
  EXPECT_FALSE(Shown("MessagePopUp"));
  EXPECT_EQ(peer.connectionsAccepted(), 2);

  // The second time the room is gone.
  peer.Drop();
  // Forgets the join requests of the first two connections, otherwise the wait for a JoinRoom
  // further down would end at once on an old one.
  peer.ClearReceived();
  ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
  peer.silent.insert(protocol::MessageType::kJoinRoom);
  Click("RetryButton");
  // The refusal may only go out once the new connection has asked to join, as it is the answer to
  // that request.
  ASSERT_TRUE(RunUntil([&] { return !peer.ReceivedOf<protocol::JoinRoom>().empty(); }));
  peer.Send(protocol::JoinRoomError{protocol::ErrorCode::kNone, "no such room"});
  ASSERT_TRUE(PumpUntil([&] { return Shown("MessagePopUp"); }));
  EXPECT_EQ(TextOf("MessagePopUpText"), SFSGame::kGameOverText);
}

}  // namespace
}  // namespace ludo::testing
