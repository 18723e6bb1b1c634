// CurveTween: a component that moves, turns or scales a node between two key points along one curve per axis.
#pragma once

#include "client/common/animation_curve.h"
#include "client/common/self_starting_tween.h"
#include "client/platform/event.h"
#include "client/platform/math.h"
#include "client/platform/node.h"
#include "client/platform/object.h"

namespace ludo {

// Configure it on an inactive node and then show the node: a run starts as soon as the node is shown.
class CurveTween : public SelfStartingTween {
 public:
  enum class Scope { Position = 0, Eulers = 1, Scale = 2 };
  enum class Space { Local = 0, Global = 1 };

  // One end of the tween: the reference node's current value when set (read on every step, so a moving
  // reference is followed), otherwise valAbsolute.
  struct KeyPoint {
    Vec3 valAbsolute{};
    Weak<Node> valReference;
    Vec3 Value(Scope scope, Space space) const;
  };

  Weak<Node> target;  // when none is set, the component's own node (resolved on first use and kept)
  Scope scope = Scope::Position;
  Space space = Space::Local;
  AnimationCurve xCurve = AnimationCurve::Linear();
  AnimationCurve yCurve = AnimationCurve::Linear();
  AnimationCurve zCurve = AnimationCurve::Linear();
  KeyPoint startPoint;
  KeyPoint endPoint;
  float initialDleay = 0;  // seconds of frame time waited after the start values are applied
  float duration = 1;      // seconds of frame time; 0 or less applies the end value once and never loops
  Event<> onStart;
  Event<> onEnd;
  bool loop = false;
  float timeElapsed = 0;
  float x = 0, y = 0, z = 0;  // the values applied last

  // Computes the values at timeElapsed and applies them to the target.
  void ApplyVal();
  Node* targetTransform();

 protected:
  Routine Run() override;

 private:
  bool targetResolved_ = false;
};

}  // namespace ludo
