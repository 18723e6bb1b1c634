// Interpolate: code-driven tweens of a node's position, rotation or scale, or a graphic's colour, over real time.
#pragma once

#include <memory>
#include <optional>

#include "client/common/animation_curve.h"
#include "client/platform/graphic.h"
#include "client/platform/math.h"
#include "client/platform/node.h"
#include "client/platform/routine.h"

namespace ludo::Interpolate {

// The handle of one running tween. A tween starts in its constructor (the first value is applied before the
// constructor returns), runs on the routine host and ends by itself; the routine keeps the tween alive, so
// the creator may drop the handle or keep a copy (copies share the tween) to query or stop it.
class Tween {
 public:
  // True from construction until the end value has been applied (false too once stopped or dropped with
  // its scene).
  bool isRunning() const { return state_ && state_->cr != 0; }
  // Halts the tween where it is; the end value is not applied.
  void Stop();
  RoutineId cr() const { return state_ ? state_->cr : 0; }

  struct State {
    virtual ~State() = default;
    RoutineId cr = 0;
    AnimationCurve curve;
  };

 protected:
  std::shared_ptr<State> state_;
};

// The node's position, relative to its container when `local`, else on the canvas; the blend is clamped.
class Position : public Tween {
 public:
  Position(Node* transform, Vec3 from, Vec3 to, float duration, bool local,
           std::optional<AnimationCurve> animCurve = std::nullopt);
  const AnimationCurve& curve() const { return state_->curve; }
};

// The node's Euler angles in degrees (relative or world as for Position), each angle straight from its start
// to its end value; always the default curve, clamped.
class Eulers : public Tween {
 public:
  Eulers(Node* transform, Vec3 from, Vec3 to, float duration, bool local);
  const AnimationCurve& curve() const { return state_->curve; }
};

// The node's scale relative to its container; unclamped, so a curve that overshoots makes the scale overshoot.
class Scale : public Tween {
 public:
  Scale(Node* transform, Vec3 from, Vec3 to, float duration, std::optional<AnimationCurve> animCurve = std::nullopt);
  const AnimationCurve& curve() const { return state_->curve; }
};

// A picture's or text's colour; clamped, on one default curve shared by every colour tween.
class UIGraphicColor : public Tween {
 public:
  UIGraphicColor(Graphic* graphic, Color from, Color to, float duration);
  static const AnimationCurve& curve();
};

// The default curve: keys (0, 0) and (1, 1) with flat tangents.
const AnimationCurve& DefaultCurve();

}  // namespace ludo::Interpolate
