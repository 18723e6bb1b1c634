// ColorTween2 runs: the optional initial wait, gradient steps on frame time, the end colour, the loop.
#include "client/common/color_tween2.h"

#include "client/platform/node.h"
#include "client/platform/time.h"

namespace ludo {

// Run walks the gradient on frame time and hands each colour to ApplyColor, which paints the main
// target and then the extra ones. After onEnd it tests its mark, since a handler may have ended
// this run.
Graphic* ColorTween2::targetGraphic() {
  if (!targetResolved_) {
    if (!target && node() != nullptr) target = node()->GetComponent<Graphic>();
    targetResolved_ = true;
  }
  return target.get();
}

void ColorTween2::ApplyColor(Color col) {
  auto paint = [&](Graphic* g) {
    if (g == nullptr) return;
    if (!alphaOnly) return g->color(col);
    Color own = g->color();
    own.a = col.a;
    g->color(own);
  };
  paint(targetGraphic());
  for (const Weak<Graphic>& extra : additionalTargets) paint(extra.get());
}

Routine ColorTween2::Run() {
  const auto mark = RunMark();
  do {
    // Inside the loop, so the wait precedes every pass.
    if (initialDleay > 0) co_await WaitForSeconds{initialDleay};
    if (duration > 0) {
      timeElapsed = 0;
      while (timeElapsed < duration) {
        ApplyColor(gradient.Evaluate(timeElapsed / duration));
        timeElapsed += Time::deltaTime();
        co_await NextFrame{};
      }
    }
    // The frame loop never paints the end: with duration 1 and frames of 0.4 seconds it paints at
    // 0, 0.4 and 0.8.
    ApplyColor(gradient.Evaluate(1));
    onEnd.Invoke();
    if (Ended(mark)) co_return;
  } while (duration > 0 && loop);
}

}  // namespace ludo
