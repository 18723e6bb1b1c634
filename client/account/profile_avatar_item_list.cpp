// The avatar item's press and its mark.
#include "client/account/profile_avatar_item_list.h"

#include "client/lobby/login_manager.h"

namespace ludo {

void ProfileAvatarItemList::OnEnable() {
  bindings_.Bind(selectionButton.get(), [this] { OnAvatarSelected(); });
  choice_ = LoginManager::OnAvatarSet.Subscribe([this](int num) { OnAvatarSet(num); });
}

void ProfileAvatarItemList::OnDisable() {
  bindings_.Clear();
  // The subscribed callback holds `this`, so it must go when the item is hidden; `choice_` is the
  // id that finds it.
  LoginManager::OnAvatarSet.Unsubscribe(choice_);
  choice_ = 0;
}

// The mark is not touched here. It changes when OnAvatarSet is raised, so the formerly chosen item
// loses its mark through the same event.
void ProfileAvatarItemList::OnAvatarSelected() { LoginManager::OnAvatarSelected(avatarId); }

void ProfileAvatarItemList::OnAvatarSet(int num) {
  if (Node* mark = indiacator.get()) mark->SetActive(num == avatarId);
}

}  // namespace ludo
