// The keep-alive routine of the screens.
#include "client/common/keep_alive.h"

namespace ludo {

Routine PingWhile(std::function<bool()> connected, std::function<void()> ping) {
  while (connected()) {
    ping();
    co_await WaitForSecondsRealtime{kPingSeconds};
  }
}

}  // namespace ludo
