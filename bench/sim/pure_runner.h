// Plays whole computer matches straight on the rules' match state machine.
#pragma once

#include <optional>
#include <string>

#include "bench/sim/sim_options.h"
#include "bench/sim/sim_stats.h"

namespace ludo::sim {

// A match that takes more turns than this is stuck.
inline constexpr int kTurnCap = 10000;

// Plays options.matches matches, checking every step with RuleChecker and adding to `stats`.
// Returns a description of the first violation or stuck match, or nothing.
std::optional<std::string> RunPureMatches(const SimOptions& options, SimStats& stats);

}  // namespace ludo::sim
