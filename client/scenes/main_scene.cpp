// The "Main" scene: the local match: seats, board, turn controller, result popup and the way back to the lobby.
#include "client/board/server_link.h"
#include "client/net/sfs.h"
#include "client/platform/engine.h"
#include "client/scenes/board_match_screen.h"

namespace ludo {
namespace {

// The board reaches the game-server connection manager through ServerLink.
void WireServerLink() {
  ServerLink::connected = [] { return SFS::connectedToServer(); };
  ServerLink::send = [](const std::string& command) { SFS::SendExtensionRequest(command, protocol::ParamObject{}); };
  ServerLink::inRoom = [] { return SFS::currentRoom() != nullptr; };
  ServerLink::leaveRoom = [](std::function<void()> success, ServerLink::Failure failure) {
    SFS::LeaveRoom(SFS::currentRoom(), std::move(success), std::move(failure));
  };
}

}  // namespace

void RegisterMainScene() {
  WireServerLink();
  Engine::RegisterScene("Main", [](Node& root) {
    BuildBoardMatchScreen(root, {"LOCAL MATCH", "Tap your dice to roll, then tap a glowing token", {}, {}});
  });
}

}  // namespace ludo
