// Draws the team, e-pin and help desk panels offscreen, filled and empty; with LUDO_SCREENSHOT_DIR set the
// pictures are written there.
#include <gtest/gtest.h>

#include "menus_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

// Walks a table of panels twice in one run of the menus, first with filled answers and then with
// empty ones, and renders each panel after it opens. The stub's answer for a path is set before
// the panel is opened, so the order of those two calls matters. In the first pass the colour of
// the first row is also compared with this constant, which shows that rows reach the picture and
// not just the node tree. The activation panel has no entry in the table and is drawn last, on its
// own.
constexpr std::uint32_t kRow = 0x222C5E;

// Entries are filled by position, so a new field has to keep this order. The list text is a
// prefix: "DirectMembers" leads to the node "DirectMembersList".
struct Picture {
  const char* panel;
  const char* path;
  const char* list;  // empty: a panel without rows
  const char* filled;
  const char* empty;
};

// Each body keeps the outer shape its panel reads: a list under "m", "l", "f" or "model", a bare
// array for the activation history, or a single balance. Some second records leave out keys, such
// as the help desk query without a reply, so rows with gaps are drawn too.
const Picture kPictures[] = {
    {"DirectMemberPanel", "/api/MyTeam/BindDirectMembers", "DirectMembers",
     R"({"m":[{"uid":"12","user_id":"LD1001","sponser_id":"LD0001","direct_upid":"LD0001","position":"Left",)"
     R"("name":"Ravi Kumar","edate":"2026-11-02","package":"Gold","top_updates":"2","mobile":"9876543210",)"
     R"("topupamount":"500"},{"uid":"13","user_id":"LD1002","name":"Mina Shah","package":"Silver",)"
     R"("edate":"2026-11-20","position":"Right"}]})",
     R"({"m":[]})"},
    {"DownlinePanel", "/api/MyTeam/GetLeft", "Downline",
     R"({"l":[{"userID":"LD1001","name":"Ravi Kumar","regDate":"2026-11-02","activeDate":"2026-11-03",)"
     R"("sponserID":"LD0001","status":"Active","Date":"2026-12-20","level":"1"},{"userID":"LD3001",)"
     R"("name":"Tara Bose","regDate":"2026-12-01","sponserID":"LD1001","status":"Inactive","level":"2"}]})",
     R"({"l":[]})"},
    {"LevelCountPanel", "/api/MyTeam/LevelCountList", "LevelCounts",
     R"({"m":[{"uid":"LD0001","Level1":"2","Level2":"5","Level3":"11","Level4":"0","Level5":"0"}]})",
     R"({"m":[]})"},
    {"LevelIncomePanel", "/api/MyTeam/BindDirectMembers", "LevelIncome",
     R"({"m":[{"userID":"LD0001","name":"Asha","income":"2.50","level":"1","fromId":"LD1001",)"
     R"("fromName":"Ravi Kumar","edate":"2026-12-20 18:04"},{"userID":"LD0001","name":"Asha","income":"1.00",)"
     R"("level":"2","fromId":"LD3001","fromName":"Tara Bose","edate":"2026-12-21 09:40"}]})",
     R"({"m":[]})"},
    {"GameDetailsPanel", "/api/MyTeam/GameDetails", "GameDetails",
     R"({"m":[{"RowNo":"1","id":"T-2041","uid":"11","user_id":"LD0001","name":"Asha","StartDate":"2026-12-20 18:00",)"
     R"("EndDatev":"2026-12-20 18:09","edate":"2026-12-20","Status":"Won","Pool":"40"}]})",
     R"({"m":[]})"},
    {"GeneratePinPanel", "/api/Funds/BindEwelate", "", R"({"netbalance":"1250"})", R"({"netbalance":"0"})"},
    {"ActivationHistoryPanel", "/api/Activation/Activation_History", "ActivationHistory",
     R"([{"name":"Asha","date":"2026-12-01","plan_name":"Gold membership","remark":"Paid by e-pin"}])", "[]"},
    {"AdminTransferPanel", "/api/Funds/DisplayFundsTransferByAdmin", "AdminTransfers",
     R"({"f":[{"noofpin":"3","planid":"1","amount":"300","id":"88","uid":"11","userid":"LD0001",)"
     R"("plan_name":"Gold membership","remark":"Welcome pins","edate":"2026-12-05","fname":"Operator"}]})",
     R"({"f":[]})"},
    {"HelpDeskPanel", "/api/HelpDesk/helpDesk", "HelpDesk",
     R"({"message":"","model":[{"query":"Where is my prize from table 12?","reply_message":"Paid today",)"
     R"("reply_date":"2026-12-02"},{"query":"My pin does not activate"}]})",
     R"({"message":"","model":[]})"},
};

class MenusTeamRenderTest : public WithOffscreenPictures<TeamMenusFixture> {};

TEST_F(MenusTeamRenderTest, EveryPanelFilledAndEmpty) {
  OpenRenderer();
  // A fatal assertion inside a called function leaves only that function, so the test has to stop
  // itself when the renderer did not open.
  if (HasFatalFailure()) return;
  OpenMenus();
  for (const Picture& p : kPictures) {
    stub.On(p.path, p.filled);  // direct members and level income share their path
    OpenPanelFor(p.panel, p.path);
    Render(std::string("menus-") + p.panel);
    if (*p.list) {
      Node* list = Find(std::string(p.list) + "List");
      ASSERT_NE(list, nullptr);
      // Child 0 is not a data row, so a count of 1 would mean that no row was made.
      ASSERT_GT(list->childCount(), 1u) << p.panel;
      // The colour is looked up by node name, so the row gets a known one first.
      list->child(1)->name("FirstRow");
      EXPECT_EQ(EdgeColour("FirstRow"), kRow) << p.panel << ": its first row is drawn";
    }
  }
  for (const Picture& p : kPictures) {
    // This replaces the filled answer, and the same running menus go from filled to empty panels.
    stub.On(p.path, p.empty);
    OpenPanelFor(p.panel, p.path);
    Render(std::string("menus-") + p.panel + "-empty");
    // Closed after the picture is taken, so a notice is still part of it but does not stay over
    // the next panel.
    if (NoRecordShown()) DismissNotice();
  }
  OpenPanel("ActivatePanel");
  // The payment section starts folded, so it is opened before the picture.
  Click("PaymentSectionButton");
  Render("menus-ActivatePanel");
}

}  // namespace
}  // namespace ludo::testing
