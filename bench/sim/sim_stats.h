// Figures gathered over the simulated matches, and how they are printed.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "bench/sim/sim_options.h"

namespace ludo::sim {

struct SimStats {
  std::int64_t matches = 0;
  std::int64_t checked_matches = 0;  // of the rules alone, followed by the independent checker
  std::int64_t turns = 0;  // one seat's turn with all its extra rolls
  std::int64_t rolls = 0;
  std::int64_t captures = 0;
  std::int64_t first_mover_wins = 0;
  std::array<std::int64_t, rules::kPlayerKindCount> wins_by_kind{};  // indexed by PlayerKind
  std::int64_t frames = 0;                     // frames of the frame loop, when played through the scene
  double seconds = 0;
  // The processor time of each choice of a hard seat, in microseconds (only the hard player searches).
  std::vector<float> hard_choice_micros;
};

// One "name: value" line per figure.
void PrintStats(std::ostream& out, const SimOptions& options, const SimStats& stats);

}  // namespace ludo::sim
