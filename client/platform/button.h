// Button: a press target with the interactable flag and a click event.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/object.h"

namespace ludo {

class Button : public Component, public PointerHandler {
 public:
  bool interactable() const { return interactable_; }
  void interactable(bool on);

  // Click bindings: a screen binds its handler when shown and unbinds it when hidden.
  SubscriptionId AddListener(std::function<void()> handler) { return onClick_.Subscribe(std::move(handler)); }
  void RemoveListener(SubscriptionId id) { onClick_.Unsubscribe(id); }
  void RemoveAllListeners() { onClick_.Clear(); }
  std::size_t listenerCount() const { return onClick_.size(); }
  // Fires the click as a release over the button would (for keyboard shortcuts).
  void Click();

  // The graphic that shows the pressed / disabled state (the first graphic of the node unless set).
  void targetGraphic(Graphic* g) { target_ = Weak<Graphic>(g); }

  void Awake() override;
  bool AcceptsPointer() const override { return interactable_; }
  void OnPointerDown(Vec2) override;
  void OnPointerUp(Vec2, bool inside) override;
  void OnDisable() override;

 private:
  void ShowState(bool pressed);
  Event<> onClick_;
  Weak<Graphic> target_;
  bool interactable_ = true;
};

// The click handlers a shown component has attached: Bind them when shown, Clear them when hidden.
class ButtonBindings {
 public:
  // Attaches `handler` to `button`; a missing button is skipped.
  void Bind(Button* button, std::function<void()> handler);
  // Detaches every handler bound here from its button, if the button is still there.
  void Clear();

 private:
  std::vector<std::pair<Weak<Button>, SubscriptionId>> bound_;
};

}  // namespace ludo
