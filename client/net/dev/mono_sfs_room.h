// MonoSFSRoom: buttons to join and leave one room by name.
#pragma once

#include <string>

#include "client/net/pending_extension_request.h"
#include "client/platform/component.h"

namespace ludo {

class MonoSFSRoom : public Component {
 public:
  std::string roomName;
  RoomPtr room;  // the room joined from here, once joined

  void JoinRoom();
  // Before a successful join this is refused as "Null Request", reported to nobody.
  void LeaveRoom();
};

}  // namespace ludo
