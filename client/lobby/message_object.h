// MessageObject: a message that hides its own node one second after it is shown.
#pragma once

#include "client/platform/component.h"
#include "client/platform/routine.h"

namespace ludo {

class MessageObject : public Component {
 public:
  static constexpr float kShownSeconds = 1;
  void OnEnable() override;

 private:
  Routine HideLater();
};

}  // namespace ludo
