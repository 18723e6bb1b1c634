// The superuser check on this platform: the effective user id of the process.
#include "client/lobby/root_check.h"

#include <unistd.h>

#include "client/platform/log.h"

namespace ludo {

std::string Root::Finding() {
  return geteuid() == 0 ? "integrity: the client runs with superuser rights" : "integrity: no superuser rights";
}

void Root::OnEnable() { Log(Finding()); }

}  // namespace ludo
