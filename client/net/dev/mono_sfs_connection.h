// MonoSFSConnection: buttons for the connection and the zone (connect, disconnect, login, logout, switch).
#pragma once

#include <string>

#include "client/platform/component.h"

namespace ludo {

class MonoSFSConnection : public Component {
 public:
  std::string username;  // the zone login's user name (a member's needs its session token, see SFS::ZonePassword)
  std::string zone;
  bool connected = false;  // set once a connection or login started here succeeded; never cleared

  void Connect();
  void Dosconnect();
  void Login();
  void Logout();
  void Switch();
  // The app is quitting: when `connected`, leaves the current room, logs out and disconnects without waiting.
  void OnApplicationQuit() override;
};

}  // namespace ludo
