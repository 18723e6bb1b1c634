// DisconnectionHandler: subscription while shown, the delayed check and the reaction step.
#include "client/net/disconnection_handler.h"

#include "client/net/sfs.h"
#include "client/platform/log.h"

namespace ludo {

// Notices a lost connection by the event, by a check one frame after being enabled and by a check
// on resume, all ending in Reaction. The handler captures this, so OnDisable must unsubscribe it.
void DisconnectionHandler::OnEnable() {
  lostSubscription_ =
      SFS::ConnectionToServerLost.Subscribe([this](const std::string& reason) { StartRoutine(Reaction(reason)); });
  StartRoutine("check", CheckNextFrame());
}

void DisconnectionHandler::OnDisable() { SFS::ConnectionToServerLost.Unsubscribe(lostSubscription_); }

void DisconnectionHandler::OnApplicationPause(bool paused) {
  if (!paused) Check();
}

bool DisconnectionHandler::Check() {
  const bool connected = SFS::connectedToServer();
  if (!connected) StartRoutine(Reaction("UNKNOWN"));
  return connected;
}

Routine DisconnectionHandler::CheckNextFrame() {
  co_await NextFrame{};
  Check();
}

// Takes the reason by value because the coroutine can outlive the caller's string, such as the
// temporary made from "UNKNOWN".
Routine DisconnectionHandler::Reaction(std::string reason) {
  Log("Game server connection down: " + reason);
  if (onConnectionDown) onConnectionDown(reason);
  co_return;
}

}  // namespace ludo
