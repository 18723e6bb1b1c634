// The app's life cycle: SDL's background, foreground and termination events reach the shown components once.
#include <gtest/gtest.h>

#include "client/platform/app_events.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Feeds hand-made SDL events to DispatchAppEvent and checks which pause, resume and quit calls
// reach components. LifeRecorder turns each callback into a word in a list, so both the number and
// the order of calls can be compared. The engine holds the paused state, which is why several
// events for one change produce a single call. A Frame runs before the events are sent, after the
// nodes have been set up.
class LifeRecorder : public Component {
 public:
  void OnApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { calls.push_back("quit"); }
  std::vector<std::string> calls;
};

// The event is zeroed first, so fields a test does not set have a known value.
SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
  SDL_Event e = AppEvent(SDL_WINDOWEVENT);
  e.window.event = static_cast<Uint8>(id);
  return e;
}

class AppLifecycleTest : public testing::EngineFixture {};

TEST_F(AppLifecycleTest, BackgroundAndForegroundReachShownComponentsOncePerChange) {
  auto* shown = engine().CreateNode("shown")->AddComponent<LifeRecorder>();
  Node* hiddenNode = engine().CreateNode("hidden");
  auto* hidden = hiddenNode->AddComponent<LifeRecorder>();
  hiddenNode->SetActive(false);
  Frame();

  // Minimizing and entering the background both mean pause, and the three later events all mean
  // resume. Five events must therefore give just two calls, "pause" then "resume".
  const SDL_Event sequence[] = {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), AppEvent(SDL_APP_WILLENTERBACKGROUND),
                                WindowEvent(SDL_WINDOWEVENT_RESTORED), AppEvent(SDL_APP_DIDENTERFOREGROUND),
                                WindowEvent(SDL_WINDOWEVENT_RESTORED)};
  for (const SDL_Event& e : sequence) EXPECT_TRUE(DispatchAppEvent(e, engine()));
  EXPECT_EQ(shown->calls, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_TRUE(hidden->calls.empty());
  EXPECT_FALSE(engine().applicationPaused());

  // False tells the caller that the event was not a life cycle event. Losing focus alone does not
  // pause the app.
  EXPECT_FALSE(DispatchAppEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), engine()));
  EXPECT_FALSE(DispatchAppEvent(AppEvent(SDL_MOUSEMOTION), engine()));
}

TEST_F(AppLifecycleTest, QuitIsSentOnceToPersistentAndSceneComponents) {
  Node* persistent = engine().CreateNode("persistent");
  auto* kept = persistent->AddComponent<LifeRecorder>();
  // Moves the node out of the scene's lifetime, so the quit has to reach two kinds of node.
  engine().DontDestroyOnLoad(persistent);
  auto* scene = engine().CreateNode("scene")->AddComponent<LifeRecorder>();
  Frame();
  EXPECT_TRUE(DispatchAppEvent(AppEvent(SDL_APP_TERMINATING), engine()));
  engine().ApplicationQuit();  // the window loop's end after the system's notice
  EXPECT_EQ(kept->calls, (std::vector<std::string>{"quit"}));
  EXPECT_EQ(scene->calls, (std::vector<std::string>{"quit"}));
}

}  // namespace
}  // namespace ludo
