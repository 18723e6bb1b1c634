// The common run of every Interpolate kind: real-time steps on the routine host until the end value is set.
#include "client/common/interpolate.h"

#include <algorithm>
#include <functional>

#include "client/common/common_mono.h"
#include "client/platform/object.h"
#include "client/platform/time.h"

namespace ludo::Interpolate {
namespace {

// Everything one tween needs between frames. Start fills it and passes it to Step, whose coroutine
// holds a shared_ptr to it, while the Tween handle sees the same object only as Tween::State, so
// the value type V stays hidden from the handle.
template <class V>
struct Run : Tween::State {
  V from{}, to{};
  float duration = 0;
  bool clamped = true;
  std::function<bool(const V&)> apply;  // false once the target is gone
  double t = 0;
  double lastStamp = 0;
};

// The step of the run: the end value once t has reached the duration, otherwise the curve's blend at t.
template <class V>
Routine Step(std::shared_ptr<Run<V>> run) {
  // As a local of the coroutine this guard is destroyed however the run ends, by co_return or with
  // a stopped frame, and isRunning reads the cr it resets.
  RoutineSlotReset clearCr(run->cr);
  run->lastStamp = Time::realtimeSinceStartup();
  for (;;) {
    // Tested before the division below, so a zero duration goes straight to the end value. That
    // value is set directly and not through the curve, so a curve that doesn't finish at 1 still
    // lands exactly on `to`.
    if (run->t >= run->duration) {
      run->apply(run->to);
      co_return;
    }
    const double now = Time::realtimeSinceStartup();
    // Adds the real time since the previous pass. The pass that crosses the duration still blends:
    // with duration 1, t going from 0.99 to 1.01 evaluates the curve at 1.01, and `to` is set one
    // frame later.
    run->t += now - run->lastStamp;
    run->lastStamp = now;
    float k = run->curve.Evaluate(static_cast<float>(run->t / run->duration));
    if (run->clamped) k = std::clamp(k, 0.f, 1.f);
    // From 10 to 30 with k = 0.25 gives 15. A false result means the target is gone, and the run
    // ends without touching it again.
    if (!run->apply(run->from + (run->to - run->from) * k)) co_return;
    co_await NextFrame{};
  }
}

template <class V>
std::shared_ptr<Tween::State> Start(V from, V to, float duration, AnimationCurve curve, bool clamped,
                                    std::function<bool(const V&)> apply) {
  auto run = std::make_shared<Run<V>>();
  run->from = from;
  run->to = to;
  run->duration = duration;
  run->curve = std::move(curve);
  run->clamped = clamped;
  run->apply = std::move(apply);
  run->cr = CommonMono::Run(Step(run));
  return run;
}

using NodeSetter = void (Node::*)(Vec3);

// The setter holds the node weakly because a tween can outlive it; the false returned then is what
// ends Step.
std::function<bool(const Vec3&)> SetOn(Node* transform, NodeSetter set) {
  return [node = Weak<Node>(transform), set](const Vec3& v) {
    Node* n = node.get();
    if (n == nullptr) return false;
    (n->*set)(v);
    return true;
  };
}

// The casts choose the overload taking a Vec3, since the same names also serve as getters.
NodeSetter PositionSetter(bool local) {
  return local ? static_cast<NodeSetter>(&Node::localPosition) : static_cast<NodeSetter>(&Node::position);
}
NodeSetter EulersSetter(bool local) {
  return local ? static_cast<NodeSetter>(&Node::localEulerAngles) : static_cast<NodeSetter>(&Node::eulerAngles);
}

}  // namespace

const AnimationCurve& DefaultCurve() {
  static const AnimationCurve curve = AnimationCurve::EaseInOut();
  return curve;
}

// Copies of a handle share one State, so stopping through one stops the tween for them all. With
// cr at 0 there is nothing to stop, which makes repeated calls harmless.
void Tween::Stop() {
  if (!state_ || state_->cr == 0) return;
  Routines::Stop(state_->cr);
  state_->cr = 0;
}

Position::Position(Node* transform, Vec3 from, Vec3 to, float duration, bool local,
                   std::optional<AnimationCurve> animCurve) {
  state_ = Start<Vec3>(from, to, duration, animCurve ? std::move(*animCurve) : DefaultCurve(), true,
                       SetOn(transform, PositionSetter(local)));
}

Eulers::Eulers(Node* transform, Vec3 from, Vec3 to, float duration, bool local) {
  state_ = Start<Vec3>(from, to, duration, DefaultCurve(), true, SetOn(transform, EulersSetter(local)));
}

Scale::Scale(Node* transform, Vec3 from, Vec3 to, float duration, std::optional<AnimationCurve> animCurve) {
  // The false leaves k unclamped: scaling from 1 to 2 with k = 1.1 gives 2.1, where a clamped
  // tween would hold at 2.
  state_ = Start<Vec3>(from, to, duration, animCurve ? std::move(*animCurve) : DefaultCurve(), false,
                       SetOn(transform, static_cast<NodeSetter>(&Node::localScale)));
}

const AnimationCurve& UIGraphicColor::curve() {
  static const AnimationCurve shared = AnimationCurve::EaseInOut();
  return shared;
}

UIGraphicColor::UIGraphicColor(Graphic* graphic, Color from, Color to, float duration) {
  auto apply = [target = Weak<Graphic>(graphic)](const Color& c) {
    Graphic* g = target.get();
    if (g == nullptr) return false;
    g->color(c);
    return true;
  };
  state_ = Start<Color>(from, to, duration, curve(), true, std::move(apply));
}

}  // namespace ludo::Interpolate
