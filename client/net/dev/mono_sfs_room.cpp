// MonoSFSRoom: join and leave through the connection manager.
#include "client/net/dev/mono_sfs_room.h"

#include "client/net/sfs.h"
#include "client/platform/object.h"

namespace ludo {

void MonoSFSRoom::JoinRoom() {
  SFS::JoinRoom(roomName, [weak = Weak<MonoSFSRoom>(this)](const RoomPtr& joined) {
    if (weak) weak->room = joined;
  });
}

void MonoSFSRoom::LeaveRoom() { SFS::LeaveRoom(room); }

}  // namespace ludo
