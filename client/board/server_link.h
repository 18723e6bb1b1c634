// The game-server connection as the board sees it: the scene wires the connection manager in, a
// board without a connection leaves it empty (not connected, nothing joined, no variable changes).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/gameclient/game_client_types.h"
#include "client/platform/event.h"

namespace ludo {

struct ServerLink {
  using Failure = std::function<void(const std::string&)>;
  // Whether the connection to the game server is up.
  static inline std::function<bool()> connected;
  // Sends an extension request with an empty parameter object.
  static inline std::function<void(const std::string& command)> send;
  // Whether the member is in a room.
  static inline std::function<bool()> inRoom;
  // Leaves the room the member is in; exactly one of the callbacks is called.
  static inline std::function<void(std::function<void()> success, Failure failure)> leaveRoom;
  // Another user's variables changed (the user and the names of the changed variables).
  static inline Event<const std::shared_ptr<gameclient::User>&, const std::vector<std::string>&> userVariableUpdated;

  static bool IsConnected() { return connected && connected(); }
  static bool IsInRoom() { return inRoom && inRoom(); }
  static void Reset() {
    connected = nullptr;
    send = nullptr;
    inRoom = nullptr;
    leaveRoom = nullptr;
    userVariableUpdated.Clear();
  }
};

}  // namespace ludo
