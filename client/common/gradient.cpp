// Gradient evaluation: the same piecewise-linear blend for the colour keys and for the alpha keys.
#include "client/common/gradient.h"

#include <algorithm>

namespace ludo {
namespace {

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// The value of sorted `keys` at `time`, where `value` reads what a key holds.
template <class Key, class V, class Read>
V Blend(const std::vector<Key>& keys, float time, V fallback, Read value) {
  if (keys.empty()) return fallback;
  if (!(time > keys.front().time)) return value(keys.front());
  if (time >= keys.back().time) return value(keys.back());
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float f = (time - a.time) / (b.time - a.time);
  return value(a) + (value(b) - value(a)) * f;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float time) const {
  Color rgb = Blend(colorKeys_, time, Color{1, 1, 1, 1}, [](const GradientColorKey& k) { return k.color; });
  rgb.a = Blend(alphaKeys_, time, 1.f, [](const GradientAlphaKey& k) { return k.alpha; });
  return rgb;
}

}  // namespace ludo
