// DisconnectionHandler: a watcher that notices a lost game-server connection when shown, on return to the
// foreground and on ConnectionToServerLost, and runs its reaction step (which hands the news to its screen).
#pragma once

#include <functional>
#include <string>

#include "client/platform/component.h"
#include "client/platform/event.h"

namespace ludo {

class DisconnectionHandler : public Component {
 public:
  // What the screen holding the watcher shows for a connection found down (the lobby: its retry panel);
  // empty shows nothing.
  std::function<void(const std::string& reason)> onConnectionDown;

  void OnEnable() override;
  void OnDisable() override;
  // The app went to the background (true) or came back (false); coming back runs the check.
  void OnApplicationPause(bool paused) override;
  // Runs the reaction step with "UNKNOWN" when the client is not connected; reports whether it is.
  bool Check();

 private:
  Routine CheckNextFrame();
  // The reaction step: notes the reason and hands it to onConnectionDown.
  Routine Reaction(std::string reason);
  SubscriptionId lostSubscription_ = 0;
};

}  // namespace ludo
