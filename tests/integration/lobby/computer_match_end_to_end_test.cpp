// A lone member at a public table of a real ludo-server: when the wait limit passes the server sends "PlayCom",
// the client moves to "MultiplayerBot", the match against the computer is played to its result without any
// money moving, and its result leads back to the lobby in the game zone, still logged in.
#include "client/board/game_controller.h"
#include "client/core/user_data.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "lobby_end_to_end_fixture.h"
#include "protocol/match_names.h"

namespace ludo::testing {
namespace {

class ComputerMatchEndToEnd : public LobbyEndToEnd {
 protected:
  // The match against the computer is stepped in coarse bursts of game time, so its keep-alive pings pass
  // the per-connection message limit of a person's pace: the limit is off here.
  ComputerMatchEndToEnd() { extra_server_flags_ = {"--wait-limit-seconds", "2", "--max-messages-per-second", "0"}; }
};

TEST_F(ComputerMatchEndToEnd, ALoneMemberIsMovedToTheComputerMatchAndComesBackToTheLobby) {
  SignUpIntoLobby("lone");
  db().Exec("UPDATE members SET amount = 2000 WHERE username = 'lone'");
  engine().LoadScene("Lobby");
  ASSERT_TRUE(RunUntil([&] { return Shown("OnlineButton") && TextOf("PlayerAmount") == "2000"; }));
  Click("OnlineButton");
  Click("Players_2");
  Click("JoinTableButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Tournament"; })) << server_->ReadLog();
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "MultiplayerBot"; })) << server_->ReadLog();
  EXPECT_EQ(SFS::currentZone(), protocol::match::kComputerZone);
  EXPECT_TRUE(UserData::isCom);
  EXPECT_TRUE(UserData::fromOnline);

  GameController::turnTIme = 6;  // the member's turns run out sooner; the computer's roll (at 2 s) still fits
  Frame();
  GameController* controller = GameController::instance();
  ASSERT_NE(controller, nullptr);
  for (int frame = 0; frame < 100000 && !controller->isGameOver(); ++frame) Frame(0.1f);
  ASSERT_TRUE(controller->isGameOver());
  RunUntil([&] { return Shown("MenuButton"); });
  Click("MenuButton");
  ASSERT_TRUE(RunUntil([&] { return engine().activeScene() == "Lobby"; })) << server_->ReadLog();
  EXPECT_EQ(SFS::currentZone(), ZoneManager::gameZone);
  EXPECT_TRUE(SFS::userLoggedIn());
  // The lobby's member record comes back from the game zone: the connection serves the member again.
  ASSERT_TRUE(RunUntil([&] { return TextOf("PlayerAmount") == "2000"; })) << server_->ReadLog();
  EXPECT_EQ(db().Number("SELECT amount FROM members WHERE username = 'lone'"), 2000);
}

}  // namespace
}  // namespace ludo::testing
