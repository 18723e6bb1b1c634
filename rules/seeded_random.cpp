// xoshiro256** seeded through splitmix64, with Lemire's unbiased multiply-and-reject bound.
#include "rules/seeded_random.h"

namespace ludo::rules {
namespace {

// Turns one 64-bit seed into a repeatable stream of draws: the constructor fills the state through
// SplitMix64, Next advances it, and UniformBelow scales the top half of each output to the bound.
constexpr std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

SeededRandom::SeededRandom(std::uint64_t seed) {
  // SplitMix64 advances seed through its reference, so each word comes from a different step.
  for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t SeededRandom::Next() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

int SeededRandom::UniformBelow(int bound) {
  const auto range = static_cast<std::uint32_t>(bound);
  std::uint64_t product = (Next() >> 32) * range;
  auto low = static_cast<std::uint32_t>(product);
  // The threshold is below range, so a low half of at least range is accepted without the
  // division. For bound 6 the threshold is 4, and low halves 0 to 3 are redrawn.
  if (low < range) {
    // Reject the few products that would make small results more likely than large ones.
    const std::uint32_t threshold = -range % range;
    while (low < threshold) {
      product = (Next() >> 32) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

}  // namespace ludo::rules
