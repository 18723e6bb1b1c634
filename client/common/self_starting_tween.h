// SelfStartingTween: the start and stop rules shared by the tween components that screens carry.
#pragma once

#include <cstdint>

#include "client/platform/component.h"

namespace ludo {

// A run starts when the node is shown (with startOnEnable) or on StartTween; runs already going are not
// stopped, so several may update the target together. Hiding the node or EndTween stops every run where it is.
class SelfStartingTween : public Component {
 public:
  bool startOnEnable = true;

  void StartTween() { StartRoutine(Run()); }
  void EndTween() {
    ++endings_;
    StopAllRoutines();
  }

  void OnEnable() override {
    if (startOnEnable) StartTween();
  }
  void OnDisable() override { ++endings_; }

 protected:
  virtual Routine Run() = 0;
  // Taken when a run starts; a run whose mark no longer matches was ended from one of its own event
  // handlers and must not go on to its next step before the scheduler drops it.
  std::uint64_t RunMark() const { return endings_; }
  bool Ended(std::uint64_t mark) const { return mark != endings_; }

 private:
  std::uint64_t endings_ = 0;
};

}  // namespace ludo
