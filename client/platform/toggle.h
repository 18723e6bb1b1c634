// Toggle: an on/off control whose mark is shown while it is on.
#pragma once

#include "client/platform/event.h"
#include "client/platform/graphic.h"
#include "client/platform/object.h"

namespace ludo {

class Node;

class Toggle : public Component, public PointerHandler {
 public:
  bool isOn() const { return isOn_; }
  // Sets the state and fires onValueChanged when it changes.
  void isOn(bool on);
  // Sets the state without firing the event (restoring a stored choice).
  void SetIsOnWithoutNotify(bool on);
  bool interactable() const { return interactable_; }
  void interactable(bool on) { interactable_ = on; }
  void mark(Node* n);

  Event<bool> onValueChanged;

  bool AcceptsPointer() const override { return interactable_; }
  void OnPointerUp(Vec2, bool inside) override;

 private:
  void ShowMark();
  Weak<Node> mark_;
  bool isOn_ = false;
  bool interactable_ = true;
};

}  // namespace ludo
