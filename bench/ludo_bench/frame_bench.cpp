// Frame-step benchmarks of the client: an idle scene and the setup screen with a tween and a routine running.
#include <benchmark/benchmark.h>

#include "bench/ludo_bench/alloc_counter.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/routine.h"
#include "client/platform/time.h"
#include "client/scenes/all_scenes.h"

namespace ludo {
namespace {

constexpr float kStep = 1.f / 60.f;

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
  SetLogSilenced(true);
  RegisterAllScenes();
  Engine engine;
  engine.LoadSceneNow("Lobby");
  StepFrames(state, engine);
}
BENCHMARK(BM_IdleFrame_Lobby);

// A routine that moves a node back and forth, as a position tween does, waiting one frame per step.
Routine Sway(Node* node) {
  for (;;) {
    float phase = static_cast<float>(Time::time());
    node->localPosition({100 * (phase - static_cast<int>(phase)), 0, 0});
    co_await NextFrame{};
  }
}

Routine Pulse(Node* node) {
  for (;;) {
    co_await WaitForSeconds{0.25f};
    node->localScale({node->localScale().x > 1 ? 1.f : 1.1f, 1, 1});
  }
}

void BM_SetupFrame_TweenAndRoutine(benchmark::State& state) {
  SetLogSilenced(true);
  RegisterAllScenes();
  Engine engine;
  engine.LoadSceneNow("Lobby");
  engine.sceneRoot().FindChild("LocalSetupOverlay")->SetActive(true);  // as the Local Match button does
  Node* start = engine.Find("StartButton");
  Node* title = engine.Find("Title");
  Routines::Start(nullptr, "sway", Sway(title));
  Routines::Start(nullptr, "pulse", Pulse(start));
  StepFrames(state, engine);
  Routines::Reset();
}
BENCHMARK(BM_SetupFrame_TweenAndRoutine);

}  // namespace
}  // namespace ludo
