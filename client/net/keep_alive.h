// The screens' keep-alive: an extension "ping" every 4 seconds while the game-server connection is up.
#pragma once

#include "client/platform/routine.h"

namespace ludo {

inline constexpr float kPingSeconds = 4;

// Sends "ping" with empty parameters, waits 4 seconds of real time and starts again; ends when a check
// finds no connection (a screen starts it again once it has reconnected).
Routine PingWhileConnected();

}  // namespace ludo
