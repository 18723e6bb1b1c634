// ColorTween runs: the initial wait, the segments between neighbouring key colours, the end colour, the loop.
#include "client/lobby/color_tween.h"

#include "client/platform/node.h"
#include "client/platform/time.h"

namespace ludo {

Graphic* ColorTween::targetGraphic() {
  if (!targetResolved_) {
    if (!target && node() != nullptr) target = node()->GetComponent<Graphic>();
    targetResolved_ = true;
  }
  return target.get();
}

void ColorTween::ApplyCurrentColor() {
  auto paint = [this](Graphic* g) {
    if (g == nullptr) return;
    if (alphaOnly) {
      const Color own = g->color();
      currentColor = {own.r, own.g, own.b, currentColor.a};
    }
    g->color(currentColor);
  };
  paint(targetGraphic());
  for (const Weak<Graphic>& extra : additionalTargets) paint(extra.get());
}

Routine ColorTween::Run() {
  const auto mark = RunMark();
  do {
    bool waited = false;
    if (initialDleay > 0) {
      co_await WaitForSeconds{initialDleay};
      waited = true;
    }
    if (duration > 0 && keyColors.size() > 1) {
      lotDuration = duration / static_cast<float>(keyColors.size() - 1);
      for (std::size_t i = 1; i < keyColors.size(); ++i) {
        timeElapsed = 0;
        startColor = keyColors[i - 1];
        endColor = keyColors[i];
        while (timeElapsed < lotDuration) {
          timeElapsed += Time::deltaTime();
          // Unclamped: the last frame of a segment may go slightly past endColor.
          currentColor = startColor + (endColor - startColor) * (timeElapsed / lotDuration);
          ApplyCurrentColor();
          co_await NextFrame{};
          waited = true;
        }
      }
    }
    // An empty list has no end colour: nothing is painted, the run still ends.
    if (!keyColors.empty()) {
      currentColor = keyColors.back();
      ApplyCurrentColor();
    }
    onEnd.Invoke();
    if (Ended(mark)) co_return;
    // A looping run that never waited (one key colour, no delay) would spin within one frame: it yields once.
    if (!waited && duration > 0 && loop) co_await NextFrame{};
  } while (duration > 0 && loop);
}

}  // namespace ludo
