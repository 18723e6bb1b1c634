// The one source of randomness of the client, replaceable so that tests can script dice and choices.
#pragma once

#include <deque>
#include <initializer_list>
#include <random>

namespace ludo {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in [0, exclusiveUpper); 0 when exclusiveUpper <= 0.
  virtual int Range(int exclusiveUpper) = 0;
};

// std::mt19937 seeded once from std::random_device.
class DefaultRandomSource final : public RandomSource {
 public:
  DefaultRandomSource();
  int Range(int exclusiveUpper) override;

 private:
  std::mt19937 engine_;
};

// Hands out scripted values in order. Running out of values, or a value
// outside [0, exclusiveUpper) for the call that takes it, is a scripting
// mistake: it logs one line and throws std::logic_error naming the call.
class ScriptedRandomSource final : public RandomSource {
 public:
  ScriptedRandomSource() = default;
  ScriptedRandomSource(std::initializer_list<int> values) : values_(values) {}
  void Push(int value) { values_.push_back(value); }
  int Range(int exclusiveUpper) override;
  std::size_t remaining() const { return values_.size(); }

 private:
  std::deque<int> values_;
};

// The current source (the default one unless a test set another).
RandomSource& Random();
// Uses `source` until ResetRandomSource; the caller keeps it alive until then.
void SetRandomSource(RandomSource& source);
void ResetRandomSource();

}  // namespace ludo
