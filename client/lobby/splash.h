// Splash: the start-up screen; 3 seconds after it is shown it loads the scene "Login".
#pragma once

#include "client/platform/component.h"
#include "client/platform/image.h"

namespace ludo {

class Splash : public Component {
 public:
  static constexpr float kSeconds = 3;
  static constexpr const char* kNextScene = "Login";

  // Optional: a bar that fills while the splash waits.
  Image* progressBar = nullptr;

  void OnEnable() override;
  void Update() override;

 private:
  double shownAt_ = 0;
};

}  // namespace ludo
