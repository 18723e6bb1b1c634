// A fast seeded random source (xoshiro256**), for the simulator, tests and anything that must replay.
#pragma once

#include <array>
#include <cstdint>

#include "rules/random_source.h"

namespace ludo::rules {

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed);

  int UniformBelow(int bound) override;

 private:
  std::uint64_t Next();
  std::array<std::uint64_t, 4> state_{};
};

}  // namespace ludo::rules
