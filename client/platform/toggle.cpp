// Toggle state changes and its mark.
#include "client/platform/toggle.h"

#include "client/platform/node.h"

namespace ludo {

// Every state change goes through ShowMark, so the mark node's active flag follows `isOn_`; a
// click takes the notifying path, where listeners run last and see the new state.
void Toggle::isOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowMark();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowMark();
}

void Toggle::mark(Node* n) {
  mark_ = Weak<Node>(n);
  ShowMark();
}

void Toggle::OnPointerUp(Vec2, bool inside) {
  if (inside && interactable_) isOn(!isOn_);
}

void Toggle::ShowMark() {
  if (Node* m = mark_.get()) m->SetActive(isOn_);
}

}  // namespace ludo
