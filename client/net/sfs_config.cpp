// ZoneManager start values and their reset for test fixtures.
#include "client/net/sfs_config.h"

#include "client/platform/static_state.h"

namespace ludo {
namespace {
const bool g_registered = StaticState::Register([] { ZoneManager::Reset(); });
}

void ZoneManager::Reset() {
  (void)g_registered;
  gameZone = protocol::match::kGameZone;
  gameRoom.clear();
}

}  // namespace ludo
