// Switching the member area's panels, closing its side menu and leaving it.
#include "client/account/menu_manager.h"

#include "client/platform/engine.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
// One registration covers both classes, as each keeps its instance in a static member.
const bool g_registered = StaticState::Register([] {
  MenuManager::ResetClassState();
  CommonProfile::ResetClassState();
});
}  // namespace

void MenuManager::OnActivateMenu(int x) {
  (void)g_registered;
  Node* panels = node();
  // A negative `gap` counts as 0. With `gap` 2 and `x` 3, child 3 is shown, child 2 and those from
  // 4 on are hidden, and children 0 and 1 are untouched. An `x` below `gap` hides every panel.
  for (std::size_t i = gap < 0 ? 0 : static_cast<std::size_t>(gap); i < panels->childCount(); ++i)
    panels->child(i)->SetActive(static_cast<int>(i) == x);
  CommonProfile::DisableSidePanel();
}

void CommonProfile::DisableSidePanel() {
  if (CommonProfile* profile = instance())
    if (Node* side = profile->sidePanel.get()) side->SetActive(false);
}

void CommonProfile::LoadLobby() { Engine::Current()->LoadScene("Lobby"); }

void CommonProfile::ResetClassState() {
  instance_ = Weak<CommonProfile>();
  OnProfileClick.Clear();
}

}  // namespace ludo
