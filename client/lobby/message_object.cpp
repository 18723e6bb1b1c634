// The self-hiding message: each showing starts its own one-second wait (hiding it stops the wait).
#include "client/lobby/message_object.h"

#include "client/platform/node.h"

namespace ludo {

void MessageObject::OnEnable() { StartRoutine("HideLater", HideLater()); }

Routine MessageObject::HideLater() {
  co_await WaitForSeconds{kShownSeconds};
  node()->SetActive(false);
}

}  // namespace ludo
