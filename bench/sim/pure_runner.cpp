// Plays whole computer matches straight on the rules' match state machine.
#include "bench/sim/pure_runner.h"

#include <time.h>

#include "bench/sim/rule_checker.h"
#include "rules/computer_match.h"
#include "rules/seeded_random.h"

namespace ludo::sim {
namespace {

// The processor time of this thread in microseconds: a choice is timed by the work it does, not by
// how long a shared machine kept the thread waiting.
double ThreadMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Passes every step to the checker, when the match is checked, and keeps its first complaint; times the
// choices of hard seats (from the played roll to the chosen move).
struct CheckingObserver {
  std::optional<RuleChecker> checker;
  const std::vector<rules::PlayerKind>& kinds;
  std::vector<float>& choice_micros;
  std::optional<std::string> violation;
  std::optional<double> choosing_since;

  bool Keep(std::optional<std::string> error) {
    violation = std::move(error);
    return !violation;
  }
  bool OnRoll(const rules::Match& match, int number) { return !checker || Keep(checker->AfterRoll(match, number)); }
  bool OnPlay(const rules::Match& match, const rules::RollOutcome& roll) {
    if (!roll.legal.Empty() && kinds[match.turn_seat()] == rules::PlayerKind::kHard)
      choosing_since = ThreadMicros();
    return !checker || Keep(checker->AfterPlay(match, roll));
  }
  bool OnChoice(const rules::Match& match, int token, const rules::ChoiceOutcome& choice) {
    if (choosing_since) {
      choice_micros.push_back(static_cast<float>(ThreadMicros() - *choosing_since));
      choosing_since.reset();
    }
    return !checker || Keep(checker->AfterChoice(match, token, choice));
  }
};

// Match m starts at seat m modulo the seat count, so that every seat starts equally often.
std::optional<std::string> PlayMatch(const SimOptions& options, std::int64_t m, rules::SeededRandom& random,
                                     SimStats& stats) {
  const auto seats = rules::SeatList::ForLocalMatch(options.seats, rules::Color::kRed);
  const int first_seat = static_cast<int>(m % seats.Count());
  rules::Match match(seats, first_seat);
  CheckingObserver observer{std::nullopt, options.players, stats.hard_choice_micros, std::nullopt, std::nullopt};
  if (m % options.check_every == 0) {
    observer.checker.emplace(match);
    ++stats.checked_matches;
  }
  const rules::PlayResult result = rules::PlayComputerMatch(match, options.players, random, observer, kTurnCap);
  switch (result.end) {
    case rules::PlayEnd::kOver: break;
    case rules::PlayEnd::kStopped: return observer.violation;
    case rules::PlayEnd::kStuck: return "stuck: no end after " + std::to_string(kTurnCap) + " turns";
    case rules::PlayEnd::kRefused: return "the match refused a step made from its own answers";
  }
  if (observer.checker) {
    if (auto error = observer.checker->AtEnd(match)) return error;
  }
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
    if (auto error = PlayMatch(options, m, random, stats)) return "match " + std::to_string(m + 1) + ": " + *error;
  }
  return std::nullopt;
}

}  // namespace ludo::sim
