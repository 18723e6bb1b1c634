// The keep-alive of the screens that talk to the game server: a "ping" every 4 seconds of real time.
#pragma once

#include <functional>

#include "client/platform/routine.h"

namespace ludo {

inline constexpr float kPingSeconds = 4;

// Calls `ping`, waits 4 seconds of real time (so a paused match keeps its connection) and starts again;
// ends when `connected` finds the connection gone (a screen starts it again once it has reconnected).
Routine PingWhile(std::function<bool()> connected, std::function<void()> ping);

}  // namespace ludo
