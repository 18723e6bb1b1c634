// Plays whole computer matches through the real "Main" scene and turn controller on the headless frame loop.
#pragma once

#include <optional>
#include <string>

#include "bench/sim/sim_options.h"
#include "bench/sim/sim_stats.h"

namespace ludo::sim {

// The fixed step of the frame loop.
inline constexpr float kSceneStep = 1.f / 30.f;
// A match that takes more frames than this is stuck.
inline constexpr std::int64_t kSceneFrameCap = 2'000'000;

// Plays options.matches matches in the scene with computer seats (every seat options.players[0]), follows
// each roll, choice and settled move with the rules' match state machine and RuleChecker, compares the
// scene's board with it after every move, and adds to `stats` (frames included). Returns a description of
// the first violation or stuck match, or nothing.
std::optional<std::string> RunSceneMatches(const SimOptions& options, SimStats& stats);

}  // namespace ludo::sim
