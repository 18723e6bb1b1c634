// The frame loops of the window and of the screenshot.
#include "client/app/run_loop.h"

#include <SDL.h>

#include <cstdio>

#include "client/common/game_sounds.h"
#include "client/platform/audio_backend.h"
#include "client/platform/engine.h"
#include "client/platform/http.h"
#include "client/platform/time.h"

namespace ludo {
namespace {

void AddPlatformHooks(Engine& engine) {
  engine.AddFrameHook([] { HttpClient::Default().Poll(); });
}

}  // namespace

int RunWindow(const RendererOptions& options, const std::string& scene) {
  std::string error;
  auto renderer = Renderer::CreateWindowed(options, error);
  if (!renderer) {
    std::fprintf(stderr, "ludo: %s\n", error.c_str());
    return 1;
  }
  GameAudio();  // opens the sound device, or runs silent, and makes the clips
  Engine engine;
  AddPlatformHooks(engine);
  engine.LoadSceneNow(scene);
  double last = Time::realtimeSinceStartup();
  while (!engine.quitRequested() && renderer->PumpEvents(engine)) {
    double now = Time::realtimeSinceStartup();
    // A long stall (window dragged, machine asleep) counts as one short frame rather than a jump.
    float dt = static_cast<float>(std::min(now - last, 0.1));
    last = now;
    engine.Step(dt);
    renderer->Render(engine);
  }
  engine.ApplicationQuit();  // the window was closed or a screen asked to quit
  HttpClient::Default().AbortAll();
  AudioBackend::ShutdownDefault();
  return 0;
}

int RunScreenshot(const RendererOptions& options, const std::string& scene, const std::string& file, int frames) {
  if (!Engine::HasScene(scene)) {
    std::fprintf(stderr, "ludo: unknown scene '%s'\n", scene.c_str());
    return 2;
  }
  std::string error;
  auto renderer = Renderer::CreateOffscreen(options, error);
  if (!renderer) {
    std::fprintf(stderr, "ludo: %s\n", error.c_str());
    return 1;
  }
  constexpr float kStep = 1.f / 30.f;
  double fakeReal = 0;
  Time::SetRealTimeSource([&fakeReal] { return fakeReal; });  // the picture is the same on every machine
  int code = 0;
  {
    Engine engine;
    AddPlatformHooks(engine);
    engine.LoadSceneNow(scene);
    for (int i = 0; i < frames; ++i) {
      fakeReal += kStep;
      engine.Step(kStep);
    }
    renderer->Render(engine);
    if (!renderer->SaveScreenshot(file, error)) {
      std::fprintf(stderr, "ludo: cannot write %s: %s\n", file.c_str(), error.c_str());
      code = 1;
    }
  }
  Time::SetRealTimeSource(nullptr);
  HttpClient::Default().AbortAll();
  return code;
}

}  // namespace ludo
