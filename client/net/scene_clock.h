// SceneClock: frame time since the current scene was loaded, for the time stamp of response diagnostics.
#pragma once

#include "client/platform/component.h"

namespace ludo {

class Engine;

// Lives on the engine's scene root, which is hidden and shown again at every scene load, so its
// OnEnable marks each load. Installed on first use; until the next load it counts from installation.
class SceneClock : public Component {
 public:
  void OnEnable() override;
  static void Install(Engine& engine);
  // Seconds of frame time since the current scene was loaded (0 when no engine runs).
  static double SecondsSinceSceneLoad();

 private:
  double loadedAt_ = 0;
};

}  // namespace ludo
