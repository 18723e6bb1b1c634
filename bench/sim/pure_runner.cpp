// Plays whole computer matches straight on the rules' match state machine.
#include "bench/sim/pure_runner.h"

#include "bench/sim/rule_checker.h"
#include "rules/computer_match.h"
#include "rules/seeded_random.h"

namespace ludo::sim {
namespace {

// Passes every step to the checker and keeps its first complaint.
struct CheckingObserver {
  RuleChecker checker;
  std::optional<std::string> violation;

  bool Keep(std::optional<std::string> error) {
    violation = std::move(error);
    return !violation;
  }
  bool OnRoll(const rules::Match& match, int number) { return Keep(checker.AfterRoll(match, number)); }
  bool OnPlay(const rules::Match& match, const rules::RollOutcome& roll) {
    return Keep(checker.AfterPlay(match, roll));
  }
  bool OnChoice(const rules::Match& match, int token, const rules::ChoiceOutcome& choice) {
    return Keep(checker.AfterChoice(match, token, choice));
  }
};

std::optional<std::string> PlayMatch(const SimOptions& options, rules::SeededRandom& random, SimStats& stats) {
  const auto seats = rules::SeatList::ForLocalMatch(options.seats, rules::Color::kRed);
  rules::Match match = rules::Match::WithRandomFirst(seats, random);
  const int first_seat = match.turn_seat();
  CheckingObserver observer{RuleChecker(match), std::nullopt};
  const rules::PlayResult result = rules::PlayComputerMatch(match, options.players, random, observer, kTurnCap);
  switch (result.end) {
    case rules::PlayEnd::kOver: break;
    case rules::PlayEnd::kStopped: return observer.violation;
    case rules::PlayEnd::kStuck: return "stuck: no end after " + std::to_string(kTurnCap) + " turns";
    case rules::PlayEnd::kRefused: return "the match refused a step made from its own answers";
  }
  if (auto error = observer.checker.AtEnd(match)) return error;
  const auto places = match.Places();
  for (int seat = 0; seat < seats.Count(); ++seat) {
    if (places[seat] != 1) continue;
    ++stats.wins_by_kind[static_cast<int>(options.players[seat])];
    if (seat == first_seat) ++stats.first_mover_wins;
  }
  stats.turns += result.turns;
  stats.rolls += result.rolls;
  stats.captures += result.captures;
  ++stats.matches;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> RunPureMatches(const SimOptions& options, SimStats& stats) {
  rules::SeededRandom random(options.seed);
  for (std::int64_t m = 0; m < options.matches; ++m) {
    if (auto error = PlayMatch(options, random, stats)) return "match " + std::to_string(m + 1) + ": " + *error;
  }
  return std::nullopt;
}

}  // namespace ludo::sim
