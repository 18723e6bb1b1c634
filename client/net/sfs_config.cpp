// ZoneManager start values and their reset for test fixtures.
#include "client/net/sfs_config.h"

namespace ludo {

void ZoneManager::Reset() {
  gameZone = protocol::match::kGameZone;
  gameRoom.clear();
}

}  // namespace ludo
