// Draws the table screen offscreen: the choice panel, the list with its rows and stepper, the join button dimmed
// while it waits, and the "Insufficient fund" pop-up; with LUDO_SCREENSHOT_DIR set the pictures are written there.
#include <SDL.h>
#include <gtest/gtest.h>

#include "client/platform/node.h"
#include "lobby_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

constexpr std::uint32_t kGold = 0xF9B233, kCountCard = 0x1E88E5;

class TablesRenderTest : public WithOffscreenPictures<LobbyFixture> {
 protected:
  void SetUp() override {
    OpenRenderer();
    if (HasFatalFailure()) return;
    EnterLobby();
    AnswerDetail(1200, 14, 5, 1440);
    Click("OnlineButton");
  }
};

TEST_F(TablesRenderTest, ChoiceListWaitingJoinAndRefusedRow) {
  Render("tables");
  EXPECT_EQ(EdgeColour("Players_2"), kCountCard);

  Click("Players_2");
  Render("tables-list");
  EXPECT_EQ(EdgeColour("JoinTableButton"), kGold);
  EXPECT_FALSE(Shown("TablesMain")) << "the list replaces the choice panel";

  Click("JoinTableButton");
  Render("tables-joining");
  EXPECT_NE(EdgeColour("JoinTableButton"), kGold) << "the waiting join button is drawn dimmed";

  Node* list = Find("TablesList");
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->childCount(), 4u);
  list->child(4)->name("DearRow");  // the 5,000 table, beyond a balance of 1,200
  Click("DearRow");
  Render("tables-insufficient");
  EXPECT_TRUE(Shown("TablesMessagePopUp"));
  EXPECT_EQ(EdgeColour("TablesMessagePopUpOk"), kGold);
}

}  // namespace
}  // namespace ludo::testing
