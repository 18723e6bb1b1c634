// The "Menus" scene's shell: one panel at a time, the side menu, the "no record" notice and the way back.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/account/menu_manager.h"
#include "client/account/no_record_found.h"
#include "client/scenes/menu_panels.h"

namespace ludo::testing {
namespace {

// Checks how the scene switches between panels, shows its notice and returns to the lobby.
// ShownPanels counts over the MenuPanels table, which also drives the loop of the first test, so a
// panel added there is covered without changes here. Tests pair the count with a named panel,
// since a count of one does not say which is showing.
class MenusSceneTest : public AccountFixture {
 protected:
  int ShownPanels() {
    int shown = 0;
    for (const MenuPanel& panel : MenuPanels()) shown += Shown(panel.name) ? 1 : 0;
    return shown;
  }
};

TEST_F(MenusSceneTest, OpensOnTheDashboardAndTheSideMenuShowsEachPanelAlone) {
  OpenMenus();
  EXPECT_TRUE(Shown("DashboardPanel"));
  EXPECT_EQ(ShownPanels(), 1);
  EXPECT_FALSE(Shown("SidePanel"));
  for (const MenuPanel& panel : MenuPanels()) {
    OpenPanel(panel.name);
    EXPECT_TRUE(Shown(panel.name));
    EXPECT_EQ(ShownPanels(), 1) << panel.name;
    EXPECT_EQ(TextOf("MenuTitle"), panel.title);
    EXPECT_FALSE(Shown("SidePanel")) << "choosing a panel closes the side menu";
  }
}

TEST_F(MenusSceneTest, ActivatingBelowTheGapHidesEveryPanelAndClosesTheSideMenu) {
  OpenMenus();
  Click("MenuButton");
  auto* menu = Find("MenuPanels")->GetComponent<MenuManager>();
  menu->gap = 1;
  // Index 0 lies below the gap of 1, so no switched child matches it and all from 1 on go dark;
  // child 0, the dashboard, stays as it was.
  menu->OnActivateMenu(0);
  EXPECT_TRUE(Shown("DashboardPanel")) << "children before the gap are not switched";
  EXPECT_EQ(ShownPanels(), 1);
  EXPECT_FALSE(Shown("SidePanel"));
}

TEST_F(MenusSceneTest, TheNoticeShowsOnceAndItsOkFlipsTheSideMenu) {
  stub.On("/api/Dashboard/Details", "boom", 500);
  OpenMenus();
  // This fixture's OpenMenus runs a single frame, so the failed answer has to be awaited before
  // looking for its notice.
  ASSERT_TRUE(AwaitRequests("/api/Dashboard/Details"));
  ASSERT_TRUE(NoRecordShown());
  NoRecordFound::Show();  // already shown: nothing changes
  EXPECT_TRUE(NoRecordShown());
  Click("NoRecordOk");
  EXPECT_FALSE(NoRecordShown());
  EXPECT_TRUE(Shown("SidePanel")) << "the side menu was hidden, so OK shows it";
  NoRecordFound::Show();
  Click("NoRecordOk");
  EXPECT_FALSE(Shown("SidePanel")) << "the side menu was shown, so OK hides it";
}

TEST_F(MenusSceneTest, BackLeavesForTheLobby) {
  OpenMenus();
  Click("BackButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Lobby");
  // Leaving the scene must also clear the static pointer to its notice.
  EXPECT_EQ(NoRecordFound::instance(), nullptr);
}

}  // namespace
}  // namespace ludo::testing
