// The one kind of randomness the rules need: a uniform integer draw below an exclusive bound.
#pragma once

namespace ludo::rules {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniformly drawn integer in [0, bound); bound is at least 1.
  virtual int UniformBelow(int bound) = 0;
};

}  // namespace ludo::rules
