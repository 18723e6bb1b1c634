// Component helpers: the enabled flag and routines owned by a component.
#include "client/platform/component.h"

#include "client/platform/node.h"

namespace ludo {

Component::~Component() { Routines::StopAll(this); }

bool Component::isActiveAndEnabled() const { return enabled_ && node_ != nullptr && node_->activeInHierarchy(); }

void Component::enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  const bool inTree = node_ != nullptr && node_->activeInHierarchy();
  if (on && inTree && !shown_) {
    shown_ = true;
    OnEnable();
  } else if (!on && shown_) {
    shown_ = false;
    StopAllRoutines();
    OnDisable();
  }
}

RoutineId Component::StartRoutine(std::string name, Routine routine) {
  if (!isActiveAndEnabled()) return 0;  // a hidden component cannot run routines
  return Routines::Start(this, std::move(name), std::move(routine));
}

}  // namespace ludo
