// Registry of class-level state resets, so test fixtures can return every component class to its start values.
#pragma once

#include <functional>
#include <vector>

namespace ludo {

class StaticState {
 public:
  // Registers a reset; returns true so it can initialise a static flag at namespace scope.
  static bool Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
  }
  static void ResetAll() {
    for (auto& r : Resets()) r();
  }

 private:
  static std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
  }
};

}  // namespace ludo
