// The "MultiplayerBot" scene: the match against the computer a member is moved to when nobody came to the table.
#include "client/core/player_local_preference.h"
#include "client/core/user_data.h"
#include "client/lobby/lobby_manager.h"
#include "client/match/sfs_game.h"
#include "client/net/sfs.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/scenes/board_match_screen.h"
#include "rules/seats.h"

namespace ludo {
namespace {

// The member plays the seat of the colour chosen for the table (the first seat when the count leaves that
// colour out) against computer seats, for the player count chosen there; the strong player unless the member
// picked the hard one on the local setup. No money is involved: nothing is reported to any server.
SeatPlan ComputerMatchSeats() {
  SeatPlan plan;
  plan.totalPlayer = UserData::totalPlayer;
  plan.tokenColor = UserData::tokenColor;
  const rules::SeatList seats = rules::SeatList::ForLocalMatch(
      SeatCount(plan.totalPlayer), static_cast<rules::Color>(static_cast<int>(plan.tokenColor)));
  const int member = std::max(0, seats.SeatOf(static_cast<rules::Color>(static_cast<int>(plan.tokenColor))));
  int computers = 0;
  for (int seat = 0; seat < seats.Count(); ++seat) {
    const bool mine = seat == member;
    plan.names.push_back(mine ? (UserData::username.empty() ? "You" : UserData::username)
                              : "Bot " + std::to_string(++computers));
    plan.types.push_back(mine ? PlayerType::Player : PlayerType::COM);
  }
  plan.level = PlayerLocalPreference::RememberedLevel() == ComputerLevel::Hard ? ComputerLevel::Hard
                                                                               : ComputerLevel::Strong;
  return plan;
}

// The member came here from the computer zone: the connection goes back to the game zone before the lobby
// opens, so that the lobby's tables can be joined again. A failed switch still opens the lobby.
void BackToTheLobby() {
  const auto openLobby = [] {
    if (Engine* engine = Engine::Current()) engine->LoadScene(UserData::homeScene);
  };
  SFS::SwitchZone(ZoneManager::gameZone, openLobby, [openLobby](const std::string& error) {
    Log("computer match: back to the game zone failed: " + error);
    openLobby();
  });
}

}  // namespace

void RegisterMultiplayerBotScene() {
  Engine::RegisterScene(SFSGame::kComputerScene, [](Node& root) {
    BuildBoardMatchScreen(root, {"VS COMPUTER", "A practice match: no money involved",
                                 ComputerMatchSeats(), BackToTheLobby});
  });
}

}  // namespace ludo
