// MonoSFSConnection: forwards each button to the connection manager; failures are not shown.
#include "client/net/dev/mono_sfs_connection.h"

#include "client/net/sfs.h"
#include "client/platform/object.h"

namespace ludo {

namespace {
// Drives the connection by hand, handing each button to the connection manager. The success
// callback holds the component weakly, since the answer may come after it is destroyed.
SFS::Callback MarkConnected(MonoSFSConnection* self) {
  return [weak = Weak<MonoSFSConnection>(self)] {
    if (weak) weak->connected = true;
  };
}
}  // namespace

void MonoSFSConnection::Connect() { SFS::Connect(MarkConnected(this)); }

void MonoSFSConnection::Dosconnect() { SFS::Disconnect(); }

void MonoSFSConnection::Login() { SFS::Login(username, SFS::ZonePassword(username), zone, MarkConnected(this)); }

void MonoSFSConnection::Logout() { SFS::Logout(); }

void MonoSFSConnection::Switch() { SFS::SwitchZone(zone); }

void MonoSFSConnection::OnApplicationQuit() {
  if (!connected) return;
  // Leaving and logging out need the connection, so the disconnect has to come last.
  SFS::LeaveRoom(SFS::currentRoom());
  SFS::Logout();
  SFS::Disconnect();
}

}  // namespace ludo
