// MatchPause: while its node is shown (the leave dialog), frame time stands still, so the turn clock,
// rolls, walks and the computer's presses wait.
#pragma once

#include "client/platform/component.h"

namespace ludo {

class MatchPause : public Component {
 public:
  void OnEnable() override;
  // Also runs when the scene is left with the dialog open, so the next scene's time runs.
  void OnDisable() override;

 private:
  float resumeScale_ = 1;
};

}  // namespace ludo
