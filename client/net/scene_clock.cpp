// SceneClock: marks each scene load on the scene root.
#include "client/net/scene_clock.h"

#include "client/platform/engine.h"
#include "client/platform/time.h"

namespace ludo {

void SceneClock::OnEnable() { loadedAt_ = Time::time(); }

void SceneClock::Install(Engine& engine) {
  // The lookup makes repeated calls harmless: a second clock is never added.
  if (engine.sceneRoot().GetComponent<SceneClock>() == nullptr) engine.sceneRoot().AddComponent<SceneClock>();
}

double SceneClock::SecondsSinceSceneLoad() {
  Engine* engine = Engine::Current();
  if (engine == nullptr) return 0;
  Install(*engine);
  // Install has just run, so the component exists. A scene loaded at 12.0 and asked about at 15.5
  // gives 3.5.
  return Time::time() - engine->sceneRoot().GetComponent<SceneClock>()->loadedAt_;
}

}  // namespace ludo
