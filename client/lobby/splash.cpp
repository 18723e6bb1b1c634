// The splash's deferred scene load and its progress bar.
#include "client/lobby/splash.h"

#include <algorithm>

#include "client/common/delayed.h"
#include "client/platform/engine.h"
#include "client/platform/time.h"

namespace ludo {

void Splash::OnEnable() {
  shownAt_ = Time::time();
  Delayed::Function(
      [] {
        if (Engine* engine = Engine::Current()) engine->LoadScene(kNextScene);
      },
      kSeconds);
}

void Splash::Update() {
  if (progressBar)
    progressBar->fillAmount(static_cast<float>(std::clamp((Time::time() - shownAt_) / kSeconds, 0.0, 1.0)));
}

}  // namespace ludo
