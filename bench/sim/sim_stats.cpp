// Figures gathered over the simulated matches, and how they are printed.
#include "bench/sim/sim_stats.h"

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace ludo::sim {
namespace {

double PerMatch(std::int64_t total, std::int64_t matches) {
  // With no match played the average is given as 0 instead of dividing by zero.
  return matches == 0 ? 0.0 : static_cast<double>(total) / static_cast<double>(matches);
}

// The Wilson score interval at 95 % for `wins` of `matches`.
std::pair<double, double> WilsonInterval(std::int64_t wins, std::int64_t matches) {
  // For 50 wins in 100 matches the centre is 0.5 and the half width about 0.096, giving 0.404 to
  // 0.596. With 0 wins in 100 it still has a width, from 0 to about 0.037, where the plain normal
  // interval would shrink to a point.
  if (matches == 0) return {0, 0};
  constexpr double z = 1.96;
  const double n = static_cast<double>(matches);
  const double p = static_cast<double>(wins) / n;
  const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
  const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
  return {centre - half, centre + half};
}

// The choice times' median, 99th percentile and maximum.
void PrintChoiceTimes(std::ostream& out, std::vector<float> micros) {
  // Leaves the three figures out when there are no samples, which also keeps size() - 1 below from
  // wrapping round. The vector is a copy, so sorting does not disturb the caller's order.
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  // Takes an existing sample, rounding the position down: with 200 samples the median is at index
  // 99 and the 99th percentile at 197.
  const auto at = [&micros](double q) { return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))]; };
  out << std::setprecision(1);
  out << "hard_choices: " << micros.size() << '\n';
  out << "hard_choice_us_p50: " << at(0.5) << '\n';
  out << "hard_choice_us_p99: " << at(0.99) << '\n';
  out << "hard_choice_us_max: " << micros.back() << '\n';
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
  // The separate counter covers only matches of the rules alone; through the scene every match is
  // followed, so the match count itself is printed.
  out << "checked_matches: " << (options.through_scene ? stats.matches : stats.checked_matches) << '\n';
  // The fixed format stays on the stream, so each later setprecision sets the digits after the
  // point, until the next one changes it.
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
  for (int k = 0; k < rules::kPlayerKindCount; ++k) {
    const auto kind = static_cast<rules::PlayerKind>(k);
    // Kinds that hold no seat get no line, rather than a win rate of 0.
    if (std::find(options.players.begin(), options.players.end(), kind) == options.players.end()) continue;
    // Wins are pooled by kind, so a kind that holds several seats shows their joint rate, not the
    // rate per seat.
    const auto [low, high] = WilsonInterval(stats.wins_by_kind[k], stats.matches);
    out << "win_rate_" << rules::PlayerKindName(kind) << ": " << PerMatch(stats.wins_by_kind[k], stats.matches)
        << " (95% interval " << low << " to " << high << ")\n";
  }
  PrintChoiceTimes(out, stats.hard_choice_micros);
}

}  // namespace ludo::sim
