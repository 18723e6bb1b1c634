// ColorTween: a self-running colour animation that plays interface graphics through a list of key colours.
#pragma once

#include <vector>

#include "client/common/self_starting_tween.h"
#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/object.h"

namespace ludo {

// Configure it on an inactive node and then show the node: with startOnEnable a run starts when shown.
// A run waits initialDleay, then blends each key colour into the next over equal parts of `duration`
// (frame time), ends on the last key colour and raises onEnd; with `loop` it starts again.
class ColorTween : public SelfStartingTween {
 public:
  Weak<Graphic> target;  // when none is set, the graphic on the component's own node (looked up once, kept)
  std::vector<Weak<Graphic>> additionalTargets;
  std::vector<Color> keyColors{Color{1, 1, 1, 1}, Color{1, 1, 1, 1}};
  bool alphaOnly = false;  // only alpha follows the key colours; each graphic keeps its own red, green, blue
  float initialDleay = 0;  // seconds of frame time before each run
  float duration = 1;      // seconds of frame time of one run through keyColors
  Event<> onEnd;
  bool loop = false;

  // Working values of the current segment.
  Color startColor, endColor, currentColor;
  float timeElapsed = 0;
  float lotDuration = 0;

  Graphic* targetGraphic();

 protected:
  Routine Run() override;

 private:
  // Gives currentColor to the main graphic and then to each additional one, with the alphaOnly rule.
  void ApplyCurrentColor();
  bool targetResolved_ = false;
};

}  // namespace ludo
