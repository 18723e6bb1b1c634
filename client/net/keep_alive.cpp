// The screens' keep-alive routine.
#include "client/net/keep_alive.h"

#include "client/net/sfs.h"

namespace ludo {

Routine PingWhileConnected() {
  while (SFS::connectedToServer()) {
    SFS::SendExtensionRequest("ping", protocol::ParamObject{});
    co_await WaitForSecondsRealtime{kPingSeconds};
  }
}

}  // namespace ludo
