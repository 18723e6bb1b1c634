// MenuManager and CommonProfile: the member area's panels, one shown at a time, its side menu and the way back.
#pragma once

#include "client/platform/component.h"
#include "client/platform/event.h"
#include "client/platform/node.h"
#include "client/platform/object.h"

namespace ludo {

// Sits on the node whose children are the member area's panels (from child `gap` on).
class MenuManager : public Component {
 public:
  int gap = 0;  // the index of the first child that is a panel; the children before it are never switched

  static MenuManager* instance() { return instance_.get(); }
  // Shows the child at index `x` and hides every other panel, then closes the side menu.
  void OnActivateMenu(int x);

  void OnEnable() override { instance_ = Weak<MenuManager>(this); }
  static void ResetClassState() { instance_ = Weak<MenuManager>(); }

 private:
  static inline Weak<MenuManager> instance_;
};

class CommonProfile : public Component {
 public:
  Weak<Node> sidePanel;  // the side menu

  // Set when shown and kept: the side menu of the last member area shown.
  static CommonProfile* instance() { return instance_.get(); }
  static inline Event<> OnProfileClick;

  // Hides the side menu.
  static void DisableSidePanel();
  // Raises OnProfileClick.
  static void OnChangeProfile() { OnProfileClick.Invoke(); }
  // Back to the lobby (bound to the member area's back control).
  void LoadLobby();

  void OnEnable() override { instance_ = Weak<CommonProfile>(this); }
  static void ResetClassState();

 private:
  static inline Weak<CommonProfile> instance_;
};

}  // namespace ludo
