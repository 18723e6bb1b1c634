// Test mix-in: an offscreen renderer for scene tests that check pixels and, with LUDO_SCREENSHOT_DIR set,
// write each picture there to look at.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "client/platform/node.h"
#include "client/platform/renderer.h"

namespace ludo::testing {

template <class Fixture>
class WithOffscreenPictures : public Fixture {
 protected:
  static void SetUpTestSuite() {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    Fixture::SetUpTestSuite();
  }
  void OpenRenderer() {
    std::string error;
    renderer_ = Renderer::CreateOffscreen(RendererOptions{}, error);
    ASSERT_TRUE(renderer_) << error;
  }
  // Runs a frame and draws it; with LUDO_SCREENSHOT_DIR set, also writes it as <name>.png.
  void Render(const std::string& name) {
    this->Frame();
    renderer_->Render(this->engine());
    if (const char* dir = std::getenv("LUDO_SCREENSHOT_DIR")) {
      std::string error;
      EXPECT_TRUE(renderer_->SaveScreenshot(std::string(dir) + "/" + name + ".png", error)) << error;
    }
  }
  // The colour just inside the left edge of a node, half way down (clear of centred labels).
  std::uint32_t EdgeColour(const std::string& node) {
    Node* n = this->Find(node);
    if (n == nullptr) return 0xDEAD;
    Rect r = n->worldRect();
    return renderer_->PixelAt(static_cast<int>(r.x + 14), static_cast<int>(r.y + r.h / 2)) & 0xFFFFFF;
  }
  std::uint32_t PixelAt(int x, int y) { return renderer_->PixelAt(x, y) & 0xFFFFFF; }

  std::unique_ptr<Renderer> renderer_;
};

}  // namespace ludo::testing
