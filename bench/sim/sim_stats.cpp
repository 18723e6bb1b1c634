// Figures gathered over the simulated matches, and how they are printed.
#include "bench/sim/sim_stats.h"

#include <algorithm>
#include <iomanip>

namespace ludo::sim {
namespace {

double PerMatch(std::int64_t total, std::int64_t matches) {
  return matches == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(matches);
}

}  // namespace

void PrintStats(std::ostream& out, const SimOptions& options, const SimStats& stats) {
  out << "matches: " << stats.matches << '\n';
  out << "seats: " << options.seats << '\n';
  out << "players: ";
  for (std::size_t seat = 0; seat < options.players.size(); ++seat) {
    out << (seat == 0 ? "" : ",") << rules::PlayerKindName(options.players[seat]);
  }
  out << '\n';
  out << "seed: " << options.seed << '\n';
  out << std::fixed << std::setprecision(3);
  out << "seconds: " << stats.seconds << '\n';
  out << std::setprecision(0);
  out << "matches_per_second: " << (stats.seconds > 0 ? static_cast<double>(stats.matches) / stats.seconds : 0.0)
      << '\n';
  out << std::setprecision(2);
  out << "turns_per_match: " << PerMatch(stats.turns, stats.matches) << '\n';
  out << "rolls_per_match: " << PerMatch(stats.rolls, stats.matches) << '\n';
  out << "captures_per_match: " << PerMatch(stats.captures, stats.matches) << '\n';
  if (options.through_scene) out << "frames_per_match: " << PerMatch(stats.frames, stats.matches) << '\n';
  out << std::setprecision(4);
  out << "first_mover_win_rate: " << PerMatch(stats.first_mover_wins, stats.matches) << '\n';
  for (const rules::PlayerKind kind : {rules::PlayerKind::kRandom, rules::PlayerKind::kStrong}) {
    if (std::find(options.players.begin(), options.players.end(), kind) == options.players.end()) continue;
    out << "win_rate_" << rules::PlayerKindName(kind) << ": "
        << PerMatch(stats.wins_by_kind[static_cast<int>(kind)], stats.matches) << '\n';
  }
}

}  // namespace ludo::sim
