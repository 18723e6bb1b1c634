// ColorTween2: a component that runs one or more pictures or texts through a colour gradient.
#pragma once

#include <vector>

#include "client/common/gradient.h"
#include "client/common/self_starting_tween.h"
#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/object.h"

namespace ludo {

// Configure it on an inactive node and then show the node: a run starts as soon as the node is shown.
class ColorTween2 : public SelfStartingTween {
 public:
  Weak<Graphic> target;  // when none is set, the graphic on the component's own node (resolved on first use, kept)
  std::vector<Weak<Graphic>> additionalTargets;
  Gradient gradient;
  bool alphaOnly = false;  // change only the alpha, keeping each target's own red, green and blue
  float initialDleay = 0;  // seconds of frame time
  float duration = 1;      // seconds of frame time; 0 or less applies the end colour at once and never loops
  Event<> onEnd;
  bool loop = false;
  float timeElapsed = 0;

  // Gives `col` (or only its alpha) to the target and then to each additional target in order.
  void ApplyColor(Color col);
  Graphic* targetGraphic();

 protected:
  Routine Run() override;

 private:
  bool targetResolved_ = false;
};

}  // namespace ludo
