// One frame of the "Main" scene with four seats mid-match and a token walking: logic only, with its allocations.
#include <benchmark/benchmark.h>

#include <climits>

#include "bench/ludo_bench/alloc_counter.h"
#include "client/board/game_controller.h"
#include "client/core/user_data.h"
#include "client/platform/audio_backend.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/static_state.h"
#include "client/platform/time.h"
#include "client/scenes/all_scenes.h"

namespace ludo {
namespace {

constexpr float kStep = 1.f / 30.f;

// Tokens out on every seat, none on the walker's way or landing square.
void SetUpMidMatch(GameController& controller) {
  const int indices[4][4] = {{10, 20, 0, 57}, {5, 30, 0, 0}, {15, 40, 0, 0}, {25, 1, 0, 0}};
  rules::BoardState board;
  for (int c = 0; c < 4; ++c)
    for (int t = 0; t < 4; ++t) board.Set(rules::ColorAt(c), t, indices[c][t]);
  controller.ResumeFrom(board);
}

// Puts red's first token back on its 10th square and walks it six squares. The Match offered no such walk, so
// its check lays the Match's position out again when the walk ends: the token is back on its 10th square.
void StartWalk(GameController& controller) {
  Player& red = *controller.fourplayers[0];
  Data back;
  back.Items.push_back({0, 10});
  red.tokenData(back);
  red.diceNum(6);
  red.MoveToken(red.tokens[0], 6);
}

void BM_MainFrame_FourSeatsTokenWalking(benchmark::State& state) {
  SetLogSilenced(true);
  RegisterAllScenes();
  double realTime = 0;
  Time::Reset();
  Time::SetRealTimeSource([&realTime] { return realTime; });
  StaticState::ResetAll();
  UserData::totalPlayer = TotalPlayer::FOUR;
  GameController::turnTIme = INT_MAX / 2;  // the clock never ends the turn during the run
  {
    Engine engine;
    engine.LoadSceneNow("Main");
    const auto step = [&] {
      realTime += kStep;
      engine.Step(kStep);
    };
    for (int i = 0; i < 10; ++i) step();
    GameController& controller = *GameController::instance();
    Player& red = *controller.fourplayers[0];
    SetUpMidMatch(controller);
    StartWalk(controller);
    for (int i = 0; i < 60; ++i) step();  // one whole walk first: caches, pools and vectors are warm

    const AudioBackend& audio = AudioBackend::Default();
    std::int64_t quietFrames = 0, quietAllocs = 0, busyFrames = 0, busyAllocs = 0;
    for (auto _ : state) {
      if (!red.isWalking()) {
        state.PauseTiming();
        StartWalk(controller);
        state.ResumeTiming();
      }
      const std::size_t routines = Routines::Count();
      const int sounds = audio.effectsStarted();
      const std::uint64_t before = bench::AllocationCount();
      step();
      const auto allocs = static_cast<std::int64_t>(bench::AllocationCount() - before);
      // A frame where a square's step, a sound or a routine starts or ends is not a quiet one.
      if (Routines::Count() == routines && audio.effectsStarted() == sounds && red.isWalking()) {
        ++quietFrames;
        quietAllocs += allocs;
      } else {
        ++busyFrames;
        busyAllocs += allocs;
      }
    }
    const auto perFrame = [](std::int64_t allocs, std::int64_t frames) {
      return benchmark::Counter(frames == 0 ? 0.0 : static_cast<double>(allocs) / static_cast<double>(frames));
    };
    state.counters["allocs_per_frame"] = perFrame(quietAllocs, quietFrames);
    state.counters["allocs_per_step_frame"] = perFrame(busyAllocs, busyFrames);
    state.counters["quiet_frames"] = benchmark::Counter(static_cast<double>(quietFrames));
  }
  StaticState::ResetAll();
  Time::Reset();
}
BENCHMARK(BM_MainFrame_FourSeatsTokenWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ludo
