// Gradient: colour keys and alpha keys over 0..1, blended linearly between neighbouring keys.
#pragma once

#include <vector>

#include "client/platform/math.h"

namespace ludo {

struct GradientColorKey {
  Color color;  // its alpha is ignored; the alpha keys give the alpha
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

class Gradient {
 public:
  // Opaque white throughout until keys are set.
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // Keys in any order; they are kept sorted by time.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  // Red, green and blue from the colour keys and alpha from the alpha keys; before the first key the first
  // key's value, after the last the last one's.
  Color Evaluate(float time) const;

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace ludo
