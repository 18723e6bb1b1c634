// Draws every panel of the member area offscreen, filled from the stand-in service and after a failed answer;
// with LUDO_SCREENSHOT_DIR set the pictures are written there.
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "client/scenes/menu_panels.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

// Walks through the member area's panels, draws each to a named picture and spot-checks texts,
// edge colours and child counts. SetUp opens the renderer and scripts a full set of answers; the
// second test overrides them with failures and an empty list. Show opens a panel and settles its
// requests, so that the picture is taken with the answers already handled.
constexpr std::uint32_t kGold = 0xF9B233;

class MenusRenderTest : public WithOffscreenPictures<AccountFixture> {
 protected:
  void SetUp() override {
    OpenRenderer();
    // A fatal failure inside OpenRenderer returns only from that call, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    // The fixture's constructor has already scripted empty answers for these paths; scripting a
    // path again replaces them, and this runs before the scene loads.
    stub.On("/api/Dashboard/Details",
            R"({"income":{"LevelIncome":"120","WithdrawIncome":"300","NetIncome":"1450","TotalIncome":"1750",
                "TotalTeam":"14","TotalDirect":"4","hreferral":"https://ludo.example/join/ann",
                "UserID":"ann","Username":"Ann Rao","Email":"ann@example.org","Mobile":"9876543210",
                "DOJ":"2026-11-02 10:15:00","PackageName":"Gold","PackageAmount":"500",
                "DateofActivate":"2026-11-03"}})");
    stub.On("/api/BankTransferDetails/getwalletbalance",
            R"({"balance":{"totalIncome":"1750","netIncome":"1450","totalWithdraw":"300"}})");
    stub.On("/api/BankTransferDetails/WithdrawlHistoryList",
            R"({"w":[{"userID":"ann","requestAmt":"200","fname":"Ann Rao","status":"Paid","requestdate":"2026-12-01 09:12:40"},
                     {"userID":"ann","requestAmt":"100","fname":"Ann Rao","status":"Rejected","requestdate":"2026-12-10 18:03:05"},
                     {"userID":"ann","requestAmt":"300","fname":"Ann Rao","status":"Pending","requestdate":"2026-12-24 21:47:19"}]})");
    stub.On("/api/User/UserDetails",
            R"([{"user_id":"ann","sponser_id":"ravi","packagename":"Gold","packageamount":"500",
                 "email":"ann@example.org","aadharno":"123412341234","name":"Ann Rao","dob":"1990-12-24",
                 "panno":"ABCDE1234F","address":"12 MG Road","cityname":"Bengaluru","districtname":"Bengaluru Urban",
                 "statename":"Karnataka","pincode":"560001","userimg":"avatar-2","mobile":"9876543210"}])");
    stub.On("/api/User/bank_details", R"({"AccountNumber":"123456789012","HolderName":"Ann Rao",
        "IFSC":"SBIN0001234","BankName":"State Bank","BranchName":"MG Road"})");
  }
  void Show(const std::string& panel) {
    OpenPanel(panel);
    ASSERT_TRUE(Settle());
  }
};

TEST_F(MenusRenderTest, EveryPanelFilled) {
  OpenMenus();
  // The dashboard asks for its data on opening, and drawing before the answer would show it
  // unfilled.
  ASSERT_TRUE(Settle());
  Render("menus-dashboard");
  EXPECT_EQ(TextOf("TotalIncomeText"), "1750");
  Click("MenuButton");
  Render("menus-side-menu");
  // Passes for any colour but 0, so it only shows that something was drawn at the button's edge.
  EXPECT_EQ(EdgeColour("CloseMenuButton") != 0, true);
  Click("CloseMenuButton");
  Show("WalletPanel");
  // The amount is typed for the picture only; the button is not pressed, so no withdrawal is
  // requested.
  SetField("WithdrawalAmountField", "250");
  Render("menus-wallet");
  EXPECT_EQ(EdgeColour("WithdrawButton"), 0x2EBD59u);
  Show("WithdrawalHistoryPanel");
  Render("menus-withdrawals");
  // Three scripted withdrawals plus child 0, which is not a data row.
  EXPECT_EQ(Find("WithdrawalHistoryList")->childCount(), 4u);
  Show("ProfilePanel");
  Render("menus-profile");
  // The scripted userimg is "avatar-2", so the mark belongs on the second avatar.
  EXPECT_TRUE(Find("Avatar2")->FindChild("ChosenMark")->activeSelf());
  Show("BankPanel");
  Render("menus-bank");
  EXPECT_EQ(EdgeColour("BankUpdateButton"), kGold);
  Show("PasswordPanel");
  Render("menus-password");
  EXPECT_EQ(EdgeColour("PasswordButton"), kGold);
}

TEST_F(MenusRenderTest, EveryPanelEmptyOrFailed) {
  // These four paths now answer 503, while the history below succeeds with no rows, so the test
  // covers both a failure and an empty result.
  for (const char* path : {"/api/Dashboard/Details", "/api/BankTransferDetails/getwalletbalance", "/api/User/UserDetails",
                           "/api/User/bank_details"})
    stub.On(path, R"({"message":"the store is busy"})", 503);
  stub.On("/api/BankTransferDetails/WithdrawlHistoryList", R"({"w":[]})");
  OpenMenus();
  ASSERT_TRUE(Settle());
  Render("menus-dashboard-failed");
  EXPECT_TRUE(NoRecordShown());
  EXPECT_EQ(EdgeColour("NoRecordOk"), kGold);
  for (const char* panel : {"WalletPanel", "ProfilePanel", "BankPanel"}) {
    // Closes the notice of the panel before, the dashboard's on the first pass; otherwise the
    // check at the end of the loop could pass on an old notice.
    Click("NoRecordOk");
    Show(panel);
    Render(std::string("menus-") + panel + "-failed");
    EXPECT_TRUE(NoRecordShown()) << panel;
  }
  Click("NoRecordOk");
  Show("WithdrawalHistoryPanel");
  Render("menus-withdrawals-empty");
  // An empty history is a valid answer, so unlike the failures above it raises no notice and
  // leaves only child 0 in the list.
  EXPECT_FALSE(NoRecordShown());
  EXPECT_EQ(Find("WithdrawalHistoryList")->childCount(), 1u);
  Show("PasswordPanel");
  // Pressed with the fields untouched, so the notice names the old password as what is missing.
  Click("PasswordButton");
  Render("menus-password-check");
  EXPECT_EQ(Notice(), "Enter oldPassword");
}

}  // namespace
}  // namespace ludo::testing
