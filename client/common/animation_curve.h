// AnimationCurve: an easing curve of keys with tangents, evaluated as a cubic Hermite spline.
#pragma once

#include <vector>

namespace ludo {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  // A curve without keys evaluates to 0 everywhere.
  AnimationCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Two keys with flat tangents: 3p² − 2p³ between them for the unit range (the tweens' default curve).
  static AnimationCurve EaseInOut(float timeStart = 0, float valueStart = 0, float timeEnd = 1, float valueEnd = 1);
  // The straight line between two keys.
  static AnimationCurve Linear(float timeStart = 0, float valueStart = 0, float timeEnd = 1, float valueEnd = 1);

  // The value at `time`; before the first key the first key's value, after the last key the last one's.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void AddKey(Keyframe key);

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace ludo
