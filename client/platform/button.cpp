// Button presses and their pressed / disabled tint.
#include "client/platform/button.h"

#include "client/platform/node.h"

namespace ludo {

// Turns pointer events into clicks and tints the target graphic to match the state. A press only
// darkens the button; the release restores the tint and clicks if it ended inside, and Click drops
// it while the button is disabled or hidden.
void Button::Awake() {
  if (!target_) targetGraphic(node()->GetComponent<Graphic>());
}

void Button::interactable(bool on) {
  interactable_ = on;
  ShowState(false);
}

void ButtonBindings::Bind(Button* button, std::function<void()> handler) {
  if (button != nullptr) bound_.emplace_back(button, button->AddListener(std::move(handler)));
}

void ButtonBindings::Clear() {
  // A button may be destroyed before its bindings, so its weak reference is checked first.
  for (auto& [button, id] : bound_)
    if (Button* b = button.get()) b->RemoveListener(id);
  bound_.clear();
}

void Button::Click() {
  if (interactable_ && isActiveAndEnabled()) onClick_.Invoke();
}

void Button::OnPointerDown(Vec2) { ShowState(true); }

void Button::OnPointerUp(Vec2, bool inside) {
  ShowState(false);
  if (inside) Click();
}

void Button::OnDisable() { ShowState(false); }

void Button::ShowState(bool pressed) {
  Graphic* g = target_.get();
  if (g == nullptr) return;
  if (!interactable_) g->tint({0.6f, 0.6f, 0.6f, 0.7f});
  else if (pressed) g->tint({0.8f, 0.8f, 0.8f, 1});
  else g->tint({1, 1, 1, 1});
}

}  // namespace ludo
