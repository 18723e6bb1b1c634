// CurveTween runs: start values, the optional initial wait, per-frame steps on frame time, the loop.
#include "client/common/curve_tween.h"

#include "client/platform/time.h"

namespace ludo {
namespace {

// Run owns the timing and advances timeElapsed; ApplyVal turns that time into one value per axis,
// reading both key points through Read and passing the result to Write. Handlers of onStart and
// onEnd run in the middle of a pass, so Run tests its mark after each before going on.
Vec3 Read(const Node& node, CurveTween::Scope scope, CurveTween::Space space) {
  const bool world = space == CurveTween::Space::Global;
  switch (scope) {
    case CurveTween::Scope::Position: return world ? node.position() : node.localPosition();
    case CurveTween::Scope::Eulers: return world ? node.eulerAngles() : node.localEulerAngles();
    case CurveTween::Scope::Scale: break;
  }
  return node.localScale();  // scale is always relative to the container
}

void Write(Node& node, CurveTween::Scope scope, CurveTween::Space space, Vec3 v) {
  const bool world = space == CurveTween::Space::Global;
  switch (scope) {
    case CurveTween::Scope::Position: return world ? node.position(v) : node.localPosition(v);
    case CurveTween::Scope::Eulers: return world ? node.eulerAngles(v) : node.localEulerAngles(v);
    case CurveTween::Scope::Scale: break;
  }
  node.localScale(v);
}

}  // namespace

Vec3 CurveTween::KeyPoint::Value(Scope scope, Space space) const {
  const Node* reference = valReference.get();
  return reference != nullptr ? Read(*reference, scope, space) : valAbsolute;
}

Node* CurveTween::targetTransform() {
  if (!targetResolved_) {
    if (!target) target = node();
    targetResolved_ = true;
  }
  return target.get();
}

void CurveTween::ApplyVal() {
  // Progress is not clamped: with duration 1, a last frame that brings timeElapsed to 1.02 passes
  // 1.02 to the curves.
  const float p = duration > 0 ? timeElapsed / duration : 1;
  const Vec3 s = startPoint.Value(scope, space);
  const Vec3 e = endPoint.Value(scope, space);
  // From 10 to 30 with a curve value of 0.25 gives 10 + 20 × 0.25 = 15.
  x = s.x + (e.x - s.x) * xCurve.Evaluate(p);
  y = s.y + (e.y - s.y) * yCurve.Evaluate(p);
  z = s.z + (e.z - s.z) * zCurve.Evaluate(p);
  if (Node* t = targetTransform()) Write(*t, scope, space, {x, y, z});
}

Routine CurveTween::Run() {
  const auto mark = RunMark();
  do {
    onStart.Invoke();
    if (Ended(mark)) co_return;
    timeElapsed = 0;
    // Applied before the wait, so the node already stands at its start values meanwhile.
    ApplyVal();
    if (initialDleay > 0) co_await WaitForSeconds{initialDleay};
    while (timeElapsed < duration) {
      timeElapsed += Time::deltaTime();
      ApplyVal();
      co_await NextFrame{};
    }
    // Reads the key points once more after the last frame's wait, so a moving reference is matched
    // when onEnd fires.
    ApplyVal();
    onEnd.Invoke();
    if (Ended(mark)) co_return;
  } while (loop && duration > 0);
}

}  // namespace ludo
