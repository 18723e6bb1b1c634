// A random source that answers from a script, so a test decides every die and every choice.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>

#include "rules/random_source.h"

namespace ludo::rules::testing {

class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom(std::initializer_list<int> answers) : answers_(answers) {}

  // Scripts a die face 1..6 (the die draws UniformBelow(6)).
  void AddFace(int face) { answers_.push_back(face - 1); }
  void Add(int answer) { answers_.push_back(answer); }
  bool Exhausted() const { return answers_.empty(); }

  int UniformBelow(int bound) override {
    if (answers_.empty()) {
      ADD_FAILURE() << "the script has no answer left for UniformBelow(" << bound << ")";
      return 0;
    }
    const int answer = answers_.front();
    answers_.pop_front();
    EXPECT_GE(answer, 0);
    EXPECT_LT(answer, bound) << "scripted answer out of range";
    return answer;
  }

 private:
  std::deque<int> answers_;
};

}  // namespace ludo::rules::testing
