// CommonMono: the routine host of the current scene, on which facilities without a screen run their timed routines.
#pragma once

#include "client/platform/component.h"

namespace ludo {

class CommonMono : public Component {
 public:
  // The host of the current scene. When there is none, or its node is inactive, a new top-level node
  // "CommonMono" carrying a host is made in the current scene and used from then on. The node belongs to
  // the scene, so a scene change drops it and every routine on it. Null only when no engine exists.
  static CommonMono* instance();
  // Starts `routine` on the current host; 0 when it ended at once or there is no engine to run it.
  static RoutineId Run(Routine routine);
};

// Lives in a routine's frame and sets `slot` (a routine id kept by the routine's owner) back to 0 when the
// routine ends, whether it finished, was stopped or was dropped with its scene.
class RoutineSlotReset {
 public:
  explicit RoutineSlotReset(RoutineId& slot) : slot_(slot) {}
  ~RoutineSlotReset() { slot_ = 0; }
  RoutineSlotReset(const RoutineSlotReset&) = delete;
  RoutineSlotReset& operator=(const RoutineSlotReset&) = delete;

 private:
  RoutineId& slot_;
};

}  // namespace ludo
