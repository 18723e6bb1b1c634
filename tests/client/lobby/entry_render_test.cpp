// Draws the entry screens in each of their states offscreen and checks that each panel is really on top.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/show_error_message.h"
#include "entry_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

constexpr std::uint32_t kGold = 0xF9B233, kGreen = 0x2EBD59;

// Renders the login scene offscreen and compares pixels, so a control counts as visible only if
// nothing is drawn over it. Colours are packed as 0xRRGGBB.
class EntryRenderTest : public WithOffscreenPictures<EntryFixture> {
 protected:
  void SetUp() override {
    OpenRenderer();
    // A fatal failure inside OpenRenderer leaves only that helper, so it has to be checked before
    // the scene is loaded.
    if (HasFatalFailure()) return;
    ShowLogin();
  }

  // Adds the three channels, giving 0 to 765; 0x222C63 gives 34 + 44 + 99 = 177.
  static int Brightness(std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); }
};

TEST_F(EntryRenderTest, FormsShowTheirButtons) {
  Render("login");
  EXPECT_EQ(EdgeColour("LoginButton"), kGold);
  EXPECT_EQ(EdgeColour("LoginTab"), kGold) << "the chosen tab is lit";
  Click("SignUpTab");
  Render("signup");
  EXPECT_EQ(EdgeColour("SignUpButton"), kGreen);
  EXPECT_EQ(EdgeColour("SignUpTab"), kGold);
  EXPECT_FALSE(Shown("LoginButton"));
}

// Each modal panel dims the screen behind it and draws its own control above everything.
TEST_F(EntryRenderTest, ModalPanelsDrawAboveTheForms) {
  Render("plain");
  // Taken before a panel is opened, as the undimmed value for the comparisons below.
  const std::uint32_t plainCorner = PixelAt(10, 10);
  const struct {
    const char* name;
    const char* control;
    std::uint32_t colour;
    std::function<void()> open;
  } panels[] = {
      {"otp", "VerifyButton", kGold, [&] { engine().sceneRoot().FindChild("VerifyOtpPanel")->SetActive(true); }},
      {"upgrade", "UpgradeButton", kGreen, [&] { engine().sceneRoot().FindChild("UpgradePanel")->SetActive(true); }},
      {"terms", "TermsAccept", kGold, [&] { Click("TermsButton"); }},
      {"warning", "WarningClose", kGold, [] { ShowErrorMessage::Show("Warning", "Select Terms and Condition"); }},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    // Loads the scene again, so the panel of the previous case is gone and cannot add its own
    // dimming.
    ShowLogin();
    p.open();
    Render(p.name);
    EXPECT_EQ(EdgeColour(p.control), p.colour);
    EXPECT_LT(Brightness(PixelAt(10, 10)), Brightness(plainCorner)) << "the screen behind is dimmed";
  }
}

TEST_F(EntryRenderTest, SpinnerAndNoticeAreVisible) {
  Loader::Show();
  RunFor(0.75);
  Render("spinner");
  const std::uint32_t piece = EdgeColour("SpinnerPiece0");
  // Looks only at the red channel, where full gold has 0xF9, so a piece drawn dimmer than that
  // still passes.
  EXPECT_GT((piece >> 16) & 0xFF, 0x70u) << "the first piece is a gold dot";
  Loader::Hide();
  MessageManager::Show("check connection connection");
  // Gives the notice time to slide in before its position is read.
  RunFor(1.6);
  Render("notice");
  Node* notice = Find("Notice");
  ASSERT_NE(notice, nullptr);
  Rect r = notice->worldRect();
  EXPECT_GT(r.y, 0) << "the notice has slid into view";
  // Reads the notice's fill 30 pixels inside its right edge at half height: with x = 100 and w =
  // 400 that is column 470.
  EXPECT_EQ(PixelAt(static_cast<int>(r.x + r.w - 30), static_cast<int>(r.y + r.h / 2)), 0x222C63u);
}

}  // namespace
}  // namespace ludo::testing
