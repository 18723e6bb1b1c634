// Draws the entry screens in each of their states offscreen and checks that each panel is really on top.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "client/lobby/loader.h"
#include "client/lobby/message_manager.h"
#include "client/lobby/show_error_message.h"
#include "client/platform/renderer.h"
#include "entry_fixture.h"

namespace ludo::testing {
namespace {

constexpr std::uint32_t kGold = 0xF9B233, kGreen = 0x2EBD59;

class EntryRenderTest : public EntryFixture {
 protected:
  static void SetUpTestSuite() { SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software"); }
  void SetUp() override {
    std::string error;
    renderer_ = Renderer::CreateOffscreen(RendererOptions{}, error);
    ASSERT_TRUE(renderer_) << error;
    ShowLogin();
  }

  // Renders the frame; with LUDO_SCREENSHOT_DIR set, also writes it there as <name>.png to look at.
  void Render(const std::string& name) {
    Frame();
    renderer_->Render(engine());
    if (const char* dir = std::getenv("LUDO_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(renderer_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
  }
  // The colour just inside the left edge of a node, half way down (clear of centred labels).
  std::uint32_t EdgeColour(const std::string& node) {
    Node* n = Find(node);
    if (n == nullptr) return 0xDEAD;
    Rect r = n->worldRect();
    return renderer_->PixelAt(static_cast<int>(r.x + 14), static_cast<int>(r.y + r.h / 2)) & 0xFFFFFF;
  }
  std::uint32_t PixelAt(int x, int y) { return renderer_->PixelAt(x, y) & 0xFFFFFF; }
  static int Brightness(std::uint32_t c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); }

  std::unique_ptr<Renderer> renderer_;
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
  const std::uint32_t plainCorner = PixelAt(10, 10);
  const struct {
    const char* name;
    const char* control;
    std::uint32_t colour;
    std::function<void()> open;
  } panels[] = {
      {"otp", "VerifyButton", kGold, [&] { engine().sceneRoot().FindChild("VerifyOtpPanel")->SetActive(true); }},
      {"upgrade", "UpgradeButton", kGreen, [&] { engine().sceneRoot().FindChild("UpgradePanel")->SetActive(true); }},
      {"warning", "WarningClose", kGold, [] { ShowErrorMessage::Show("Warning", "Select Terms and Condition"); }},
  };
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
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
  EXPECT_GT((piece >> 16) & 0xFF, 0x70u) << "the first piece is a gold dot";
  Loader::Hide();
  MessageManager::Show("check connection connection");
  RunFor(1.6);
  Render("notice");
  Node* notice = Find("Notice");
  ASSERT_NE(notice, nullptr);
  Rect r = notice->worldRect();
  EXPECT_GT(r.y, 0) << "the notice has slid into view";
  EXPECT_EQ(PixelAt(static_cast<int>(r.x + r.w - 30), static_cast<int>(r.y + r.h / 2)), 0x222C63u);
}

}  // namespace
}  // namespace ludo::testing
