// Frame-step benchmarks of the client: an idle scene and the setup screen with a tween and a routine running.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "bench/ludo_bench/alloc_counter.h"
#include "client/common/interpolate.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/routine.h"
#include "client/platform/time.h"
#include "client/scenes/all_scenes.h"

namespace ludo {
namespace {

constexpr float kStep = 1.f / 60.f;

// Benchmarks run quiet: no log lines, and scenes with sound use the dummy driver instead of a device.
void QuietSetup() {
  SetLogSilenced(true);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  RegisterAllScenes();
}

// Steps `engine` once per iteration and reports the heap allocations of each frame.
void StepFrames(benchmark::State& state, Engine& engine) {
  for (int i = 0; i < 30; ++i) engine.Step(kStep);  // first-frame work and warm caches
  std::uint64_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.Step(kStep);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames));
}

void BM_IdleFrame_Lobby(benchmark::State& state) {
  QuietSetup();
  Engine engine;
  engine.LoadSceneNow("Lobby");
  StepFrames(state, engine);
}
BENCHMARK(BM_IdleFrame_Lobby);

// A routine that pulses a node every quarter second, as the screens' timed effects do.
Routine Pulse(Node* node) {
  for (;;) {
    co_await WaitForSeconds{0.25f};
    node->localScale({node->localScale().x > 1 ? 1.f : 1.1f, 1, 1});
  }
}

// The setup screen open over the lobby, with a long position tween on its title and a routine on its button.
void BM_SetupFrame_TweenAndRoutine(benchmark::State& state) {
  QuietSetup();
  Engine engine;
  engine.LoadSceneNow("Lobby");
  engine.sceneRoot().FindChild("LocalSetupOverlay")->SetActive(true);  // as the Local Match button does
  Node* start = engine.Find("StartButton");
  Node* title = engine.Find("SetupTitle");
  if (start == nullptr || title == nullptr) {
    state.SkipWithError("the setup screen has no StartButton or SetupTitle");
    return;
  }
  Vec3 at = title->localPosition();
  Interpolate::Position slide(title, at, at + Vec3{40, 0, 0}, 1e6f, true);
  Routines::Start(nullptr, "pulse", Pulse(start));
  StepFrames(state, engine);
  slide.Stop();
  Routines::Reset();
}
BENCHMARK(BM_SetupFrame_TweenAndRoutine);

}  // namespace
}  // namespace ludo
