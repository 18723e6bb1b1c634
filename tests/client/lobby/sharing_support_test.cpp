// Sharing on the desktop (a notice, no share sheet; the private-table invitation on the clipboard), the rating
// link, and the support query.
#include <SDL.h>
#include <gtest/gtest.h>

#include "client/lobby/sharing.h"
#include "client/lobby/store_links.h"
#include "client/platform/clipboard.h"
#include "client/scenes/overlay.h"
#include "client/scenes/support_panel.h"
#include "client/scenes/ui_kit.h"
#include "entry_fixture.h"

namespace ludo::testing {
namespace {

// Covers what the lobby hands to the outside: invitations, the store page for rating, and support
// queries. SetUp builds a scene with a share bar, the support panel and the overlay, whose notices
// show how each action ended. Addresses the client opens are collected in "opened", so a test can
// tell a launched page from a mere notice. Sharing and rating need no account, while the support
// test logs a member in first.
class SharingSupportTest : public EntryFixture {
 protected:
  void SetUp() override {
    Engine::RegisterScene("SharingTest", [](Node& root) {
      ui::Background(root);
      Node* bar = AddNode(&root, "ShareBar", 0, 100, 720, 100);
      // Kept inactive while Sharing gets its buttons and code source, so that whatever runs on
      // activation finds them in place; the bar is switched on once all four are set.
      bar->SetActive(false);
      auto* sharing = bar->AddComponent<Sharing>();
      sharing->shareButton = ui::RoundButton(bar, "Share", 20, 0, 220, 90, "Share");
      sharing->privateTableShareButton = ui::RoundButton(bar, "ShareTable", 250, 0, 220, 90, "Table");
      sharing->rateApp = ui::RoundButton(bar, "Rate", 480, 0, 220, 90, "Rate");
      sharing->privateTableCode = [] { return std::string("X7K2"); };
      bar->SetActive(true);
      BuildSupportPanel(&root, 40, 400);
      BuildOverlay(root);
    });
    engine().LoadSceneNow("SharingTest");
    Frame();
  }
};

TEST_F(SharingSupportTest, ShareTextsFollowTheirWording) {
  StoreLinks::storeAddress("https://play.google.com");
  EXPECT_EQ(Sharing::InvitationText(),
            "I challenge you in Ludo game. Get the Ludo app from the link below. \nCheers\n\n"
            "https://play.google.com/store/apps/details?id=com.Tavlo.Ludo");
  // The code follows the word "code" with no space, and the join field's parser is tested on this
  // same form.
  EXPECT_EQ(Sharing::PrivateTableText("X7K2"), "I challenge you in Ludo game. This is the private table codeX7K2");
}

TEST_F(SharingSupportTest, WithoutAShareSheetTheAppInvitationSaysSo) {
  Click("Share");
  EXPECT_EQ(Notice(), Sharing::kNoShareSheetNotice);
  EXPECT_TRUE(opened.empty());
}

// The clipboard belongs to the display: SDL's dummy video driver stands in for the window's.
TEST_F(SharingSupportTest, WithoutAShareSheetThePrivateTableInvitationIsCopiedToTheClipboard) {
  // Pressed first with no video subsystem running, which gives the failure notice; the second
  // press below differs only in having a display.
  Click("ShareTable");
  EXPECT_EQ(Notice(), Sharing::kInvitationNotCopiedNotice) << "no display is open";

  // SDL picks its video driver during initialisation, so the hint has to be set before it.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  Click("ShareTable");
  EXPECT_EQ(ClipboardText(), "I challenge you in Ludo game. This is the private table codeX7K2");
  EXPECT_EQ(Notice(), Sharing::kInvitationCopiedNotice);
  // The clipboard has been read by now. Shutting video down and resetting the hint returns SDL to
  // the state the test began with.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  EXPECT_TRUE(opened.empty());
}

// The desktop opens nothing for the store app's market:// address, so rating opens the web page.
TEST_F(SharingSupportTest, RatingOpensTheStoreWebPageOnTheDesktop) {
  StoreLinks::storeAddress("https://store.example.org");
  Click("Rate");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example.org/store/apps/details?id=com.Tavlo.Ludo");
  EXPECT_EQ(Notice(), Sharing::kStoreOpeningNotice);
  // The market address is still built correctly, although only the web page was opened.
  EXPECT_EQ(StoreLinks::MarketPage(), "market://details?id=com.Tavlo.Ludo");

  // The launcher reports failure through the text it returns, so any press from here on ends in
  // the failed notice.
  Device::Default().SetLauncher([](const std::vector<std::string>&) { return std::string("no opener"); });
  Click("Rate");
  EXPECT_EQ(Notice(), Sharing::kStoreFailedNotice);
}

TEST_F(SharingSupportTest, SupportQueryIsSentExactlyAsTypedAndOnlyWhenNotEmpty) {
  LogIn("olga");
  Click("SupportSend");
  ClientBarrier();
  EXPECT_TRUE(Requests("Support").empty()) << "an empty query is not sent";

  // Spaces at both ends and a four-byte UTF-8 character show that the query is neither trimmed nor
  // re-encoded.
  const std::string typed = "  My coins are gone \xF0\x9F\x98\xA2 ";
  Fill("SupportQuery", typed);
  Click("SupportSend");
  auto request = AwaitRequest("Support");
  EXPECT_EQ(request.params.GetUtfString("query"), typed);
  EXPECT_EQ(request.params.Size(), 1u);
  EXPECT_EQ(FieldText("SupportQuery"), typed) << "the input keeps its text";

  Answer("Support", Status(true, "Thank you. Your query has reached our support team."));
  // The notice carries the message from the server's answer, not a text of the client's own.
  EXPECT_EQ(Notice(), "Thank you. Your query has reached our support team.");
}

}  // namespace
}  // namespace ludo::testing
