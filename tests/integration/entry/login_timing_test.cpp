// Prints the time from pressing LOG IN to the lobby's first drawn frame on loopback (a figure, not a check).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "client/platform/renderer.h"
#include "entry_end_to_end.h"

namespace ludo::testing {
namespace {

class LoginTimingTest : public EntryEndToEnd {
 protected:
  using Clock = std::chrono::steady_clock;

  struct Timing {
    double answer = -1;  // milliseconds until the "Login" answer reached the screen
    double lobby = -1;   // milliseconds until the lobby's first frame was drawn
  };

  // Presses LOG IN and runs drawn frames until the first one of the lobby.
  // With `frameSeconds` > 0 the frames are paced like the app's window loop; with 0 they run back to back.
  Timing PressToLobbyFrame(Renderer& renderer, const std::string& user, double frameSeconds) {
    PressLoginWithoutSubmit(user, "secret-1");
    Timing t;
    const auto start = Clock::now();
    auto since = [&start] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    auto id = SFS::ExtensionResponseReceived.Subscribe(
        [&](const std::string& command, const protocol::ParamObject&, const RoomPtr&) {
          if (command == "Login") t.answer = since();
        });
    Click("LoginButton");
    renderer.Render(engine());
    auto next = start;
    while (engine().activeScene() != "Lobby" && Clock::now() - start < std::chrono::seconds(30)) {
      next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
      if (frameSeconds > 0) std::this_thread::sleep_until(next);
      Frame();
      renderer.Render(engine());
    }
    SFS::ExtensionResponseReceived.Unsubscribe(id);
    if (engine().activeScene() == "Lobby") t.lobby = since();
    return t;
  }
  void PressLoginWithoutSubmit(const std::string& user, const std::string& password) {
    AcceptTerms();
    Fill("UserNameField", user);
    Fill("PasswordField", password);
  }
};

TEST_F(LoginTimingTest, PrintsTheTimeFromLoginToTheLobbysFirstFrame) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  std::string error;
  auto renderer = Renderer::CreateOffscreen(RendererOptions{}, error);
  ASSERT_TRUE(renderer) << error;
  SignUpAndConfirm("timer", "secret-1");
  for (double frame : {0.0, 1.0 / 60}) {
    std::vector<double> lobby, answer;
    for (int i = 0; i < 5; ++i) {
      LeaveToLogin();
      const Timing t = PressToLobbyFrame(*renderer, "timer", frame);
      ASSERT_GT(t.lobby, 0) << "the lobby was not reached: " << Warning();
      lobby.push_back(t.lobby);
      answer.push_back(t.answer);
    }
    std::sort(lobby.begin(), lobby.end());
    std::sort(answer.begin(), answer.end());
    std::printf(
        "login press to the lobby's first frame on loopback, %s: median %.1f ms (min %.1f, max %.1f, 5 runs); "
        "the server's Login answer (password hash included) arrived after a median %.1f ms\n",
        frame > 0 ? "frames paced at 60 per second" : "frames back to back", lobby[2], lobby.front(), lobby.back(),
        answer[2]);
  }
}

}  // namespace
}  // namespace ludo::testing
