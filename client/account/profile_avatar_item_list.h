// ProfileAvatarItemList: one avatar of the avatar picker; pressing it chooses it, and the chosen one is marked.
#pragma once

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/event.h"
#include "client/platform/node.h"
#include "client/platform/object.h"

namespace ludo {

class ProfileAvatarItemList : public Component {
 public:
  int avatarId = 0;
  Weak<Button> selectionButton;
  Weak<Node> indiacator;  // the mark on the chosen avatar

  // Hands this avatar's number to the login screens' avatar choice, which announces it.
  void OnAvatarSelected();
  // Marks this item exactly when `num` is its number.
  void OnAvatarSet(int num);

  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
  SubscriptionId choice_ = 0;
};

}  // namespace ludo
