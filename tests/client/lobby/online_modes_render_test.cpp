// Draws the private-table and tournament screens offscreen: the creation with its stepper and the join by code,
// the creation dimmed while it waits, "Table not found!", and a tournament list with its countdowns; with
// LUDO_SCREENSHOT_DIR set the pictures are written there.
#include <SDL.h>
#include <gtest/gtest.h>

#include "client/platform/node.h"
#include "lobby_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

constexpr std::uint32_t kGold = 0xF9B233;

class OnlineModesRenderTest : public WithOffscreenPictures<LobbyFixture> {
 protected:
  void SetUp() override {
    OpenRenderer();
    if (HasFatalFailure()) return;
    EnterLobby();
    AnswerDetail(1200, 14, 5, 1440);
  }
};

TEST_F(OnlineModesRenderTest, PrivateTableCreationWaitingAndRefusedCode) {
  Click("PrivateButton");
  Render("private-table");
  EXPECT_EQ(EdgeColour("CreatePrivateTableButton"), kGold);
  Click("CreatePrivateTableButton");
  Render("private-table-creating");
  EXPECT_NE(EdgeColour("CreatePrivateTableButton"), kGold) << "the waiting create button is drawn dimmed";
  Fill("JoinCodeField", "QX7P2M");
  Click("JoinPrivateTableButton");
  protocol::ParamObject refusal;
  refusal.PutBool("status", false);
  Answer("JoinPrivateTable", refusal);
  Render("private-table-not-found");
  EXPECT_EQ(EdgeColour("PrivateWarningPopUpOk"), kGold);
}

TEST_F(OnlineModesRenderTest, TournamentList) {
  Click("TournamentButton");
  protocol::ParamObject list;
  list.PutUtfStringArray(
      "data", {R"({"key":"Evening Cup","startTimeRemaining":125,"entryFee":500,"totalPlayer":4,"totalWinner":3,)"
               R"("winAmount":[1000,500,300],"joinedPlayers":["bob"]})",
               R"({"key":"Grand Night Championship","startTimeRemaining":7500,"entryFee":2500,"totalPlayer":8,)"
               R"("totalWinner":2,"winAmount":[12000,4000],"joinedPlayers":[]})"});
  Answer("GetTournament", list);
  Render("tournaments");
  EXPECT_EQ(EdgeColour("JoinTournamentButton"), kGold);
}

}  // namespace
}  // namespace ludo::testing
