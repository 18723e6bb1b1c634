// DisconnectionHandler: a watcher that notices a lost game-server connection when shown, on return to the
// foreground and on ConnectionToServerLost, and runs its reaction step (which shows nothing).
#pragma once

#include <string>

#include "client/platform/component.h"
#include "client/platform/event.h"

namespace ludo {

class DisconnectionHandler : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // The app went to the background (true) or came back (false); coming back runs the check.
  void OnApplicationPause(bool paused);
  // Runs the reaction step with "UNKNOWN" when the client is not connected; reports whether it is.
  bool Check();

 private:
  Routine CheckNextFrame();
  // The reaction step: the screens' retry panels carry the visible reaction, so it only notes the reason.
  Routine Reaction(std::string reason);
  SubscriptionId lostSubscription_ = 0;
};

}  // namespace ludo
