// WaitingScreen: the count-down panel while the server gathers players; its values outlive the screen.
#pragma once

#include "client/platform/component.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class WaitingScreen : public Component {
 public:
  Text* counterText = nullptr;
  Node* waitScreen = nullptr;

  static WaitingScreen* instance() { return instance_.get(); }
  static int counter() { return counter_; }
  // Stores the count and writes it into the shown screen's text.
  static void counter(int value);
  static bool showWaitScreen() { return showWaitScreen_; }
  // Stores the flag and shows the shown screen's panel exactly when it is true.
  static void showWaitScreen(bool value);

  // Registers itself; a screen shown later keeps its panel as built until the next change.
  void OnEnable() override { instance_ = Weak<WaitingScreen>(this); }

  static void ResetClassState();

 private:
  static inline Weak<WaitingScreen> instance_;
  static inline int counter_ = 0;
  static inline bool showWaitScreen_ = false;
};

}  // namespace ludo
