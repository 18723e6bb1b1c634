// "PlayCom" on the real "Tournament" scene: the switch to the match against the computer through the scripted
// peer (leave the room, the computer zone, "MultiplayerBot"), that match played to its result, and back.
#include "client/board/game_controller.h"
#include "client/core/player_local_preference.h"
#include "client/platform/log.h"
#include "match_scene_fixture.h"

namespace ludo::testing {
namespace {

class ComputerSwitchTest : public MatchSceneTest {
 protected:
  void PlayCom(bool status) {
    protocol::ParamObject com;
    com.PutBool(match::key::kStatus, status);
    Say(match::kPlayCom, com);
  }
  std::vector<std::string> LoginZones() {
    ClientBarrier();
    std::vector<std::string> zones;
    for (const auto& login : peer.ReceivedOf<protocol::Login>()) zones.push_back(login.zone);
    return zones;
  }
  bool InScene(const char* name) {
    return RunUntil([&] { return engine().activeScene() == name; });
  }
  GameController& controller() { return *GameController::instance(); }
};

TEST_F(ComputerSwitchTest, PlayComLeavesTheRoomSwitchesZoneAndOpensTheComputerMatch) {
  UserData::totalPlayer = TotalPlayer::TWO;
  OpenMatch(TokenColor::BLUE);
  peer.ClearReceived();
  PlayCom(true);
  ASSERT_TRUE(InScene(SFSGame::kComputerScene));
  EXPECT_EQ(peer.ReceivedOf<protocol::LeaveRoom>().size(), 1u);
  EXPECT_EQ(LoginZones(), std::vector<std::string>{match::kComputerZone});
  EXPECT_EQ(SFS::currentZone(), match::kComputerZone);
  EXPECT_TRUE(UserData::isCom);
  EXPECT_TRUE(UserData::fromOnline);
  EXPECT_FALSE(UserData::isLocal);
  Frame();  // the controller seats the match on its first frame
  ASSERT_EQ(controller().currentPlayers.size(), 2u);
  const Player& member = *controller().currentPlayers[0];
  EXPECT_EQ(member.color_, TokenColor::BLUE);  // the colour chosen for the table
  EXPECT_EQ(member.username(), "me");
  EXPECT_EQ(member.playerType, PlayerType::Player);
  EXPECT_EQ(controller().currentPlayers[1]->playerType, PlayerType::COM);
  EXPECT_EQ(controller().computerLevel(), ComputerLevel::Strong);
}

TEST_F(ComputerSwitchTest, TheComputerSeatsPlayHardWhenTheMemberPickedItAndFourSeatsWhenChosen) {
  PreferenceStore::Default().SetInt("localMatchComputerLevel", static_cast<int>(ComputerLevel::Hard));
  UserData::totalPlayer = TotalPlayer::FOUR;
  OpenMatch(TokenColor::GREEN);
  PlayCom(true);
  ASSERT_TRUE(InScene(SFSGame::kComputerScene));
  Frame();
  ASSERT_EQ(controller().currentPlayers.size(), 4u);
  EXPECT_EQ(controller().computerLevel(), ComputerLevel::Hard);
  for (const Player* seat : controller().currentPlayers) {
    const bool mine = seat->color_ == TokenColor::GREEN;
    EXPECT_EQ(seat->playerType, mine ? PlayerType::Player : PlayerType::COM);
    if (mine) {
      EXPECT_EQ(seat->username(), "me");
    }
  }
}

// The member never rolls (each turn of theirs runs out); the computer finishes and the result's button takes
// the connection back to the game zone and the member to the lobby, still logged in.
TEST_F(ComputerSwitchTest, TheComputerMatchPlaysToItsResultAndLeadsBackToTheLobbyInTheGameZone) {
  OpenMatch();
  PlayCom(true);
  ASSERT_TRUE(InScene(SFSGame::kComputerScene));
  GameController::turnTIme = 6;  // the member's turns run out sooner; the computer's roll (at 2 s) still fits
  // Coarse steps of game time: the whole match is some minutes of it.
  for (int frame = 0; frame < 100000 && !controller().isGameOver(); ++frame) {
    peer.Poll();
    Frame(0.1f);
  }
  ASSERT_TRUE(controller().isGameOver());
  RunFor(3);
  EXPECT_EQ(controller().currentPlayers[1]->rank, 1);
  EXPECT_TRUE(Shown("WinPopup"));
  peer.ClearReceived();
  Click("MenuButton");
  ASSERT_TRUE(InScene("Lobby"));
  EXPECT_EQ(LoginZones(), std::vector<std::string>{match::kGameZone});
  EXPECT_EQ(SFS::currentZone(), match::kGameZone);
  EXPECT_TRUE(SFS::userLoggedIn());
  EXPECT_EQ(SFS::loggedInUsername(), "me");
}

TEST_F(ComputerSwitchTest, AFailedZoneSwitchStopsTheSwitchOnTheMatchScreen) {
  OpenMatch();
  peer.silent.insert(protocol::MessageType::kLogin);
  LogCapture log;
  peer.ClearReceived();  // the login of the match screen's own start
  PlayCom(true);
  ASSERT_TRUE(RunUntil([&] { return !peer.ReceivedOf<protocol::Login>().empty(); }));
  peer.Send(protocol::LoginError{protocol::ErrorCode::kBadCredentials, "no such zone"});
  ASSERT_TRUE(RunUntil([&] { return log.Contains("zone switch failed: no such zone"); }));
  RunFor(1);
  EXPECT_EQ(engine().activeScene(), "Tournament");
  EXPECT_FALSE(UserData::isCom);
  EXPECT_FALSE(UserData::fromOnline);
}

TEST_F(ComputerSwitchTest, ALeaveThatFailsStopsTheSwitchBeforeAnyZoneChange) {
  OpenMatch();
  // The room is gone on the client's side before the command arrives: leaving it fails.
  peer.Send(protocol::UserLeftRoom{roomId, peer.ownUserId});
  PeerBarrier();
  peer.ClearReceived();
  peer.Send(protocol::ExtensionResponse{match::kPlayCom, roomId, [] {
                                          protocol::ParamObject com;
                                          com.PutBool(match::key::kStatus, true);
                                          return com;
                                        }()});
  LogCapture log;
  PeerBarrier();
  RunFor(1);
  EXPECT_TRUE(log.Contains("leaving the room failed"));
  EXPECT_EQ(engine().activeScene(), "Tournament");
  EXPECT_TRUE(LoginZones().empty());
  EXPECT_FALSE(UserData::isCom);
}

}  // namespace
}  // namespace ludo::testing
