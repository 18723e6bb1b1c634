// The routine host: created on demand in the current scene, forgotten by test resets.
#include "client/common/common_mono.h"

#include <utility>

#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/object.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
// Keeps a weak reference to one routine host and replaces it on demand, so callers of Run need no
// component of their own.
Weak<CommonMono> g_instance;
const bool g_registered = StaticState::Register([] { g_instance = {}; });
}  // namespace

CommonMono* CommonMono::instance() {
  (void)g_registered;
  CommonMono* host = g_instance.get();
  // An inactive host is passed over but not destroyed here; the new one takes its place.
  if (host != nullptr && host->isActiveAndEnabled()) return host;
  Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  host = engine->CreateNode("CommonMono")->AddComponent<CommonMono>();
  g_instance = host;
  return host;
}

RoutineId CommonMono::Run(Routine routine) {
  CommonMono* host = instance();
  if (host == nullptr) {
    Log("CommonMono: no engine to run a routine on");
    // Delayed stores this result as its pending id, where 0 means nothing is waiting.
    return 0;
  }
  return host->StartRoutine(std::move(routine));
}

}  // namespace ludo
