// Plays a match of computer seats to its end, reporting every step to an observer.
#pragma once

#include <cstdint>
#include <span>

#include "rules/computer_player.h"
#include "rules/match.h"

namespace ludo::rules {

enum class PlayEnd : std::uint8_t {
  kOver,     // the match ended
  kStopped,  // the observer asked to stop
  kStuck,    // the turn cap was reached first
  kRefused,  // the match refused a step the loop made from its own answers (a fault)
};

struct PlayResult {
  PlayEnd end = PlayEnd::kOver;
  std::int64_t turns = 0;  // one seat's turn with all its extra rolls
  std::int64_t rolls = 0;
  std::int64_t captures = 0;
};

// Observer: bool OnRoll(const Match&, int number); bool OnPlay(const Match&, const RollOutcome&);
// bool OnChoice(const Match&, int token, const ChoiceOutcome&). Each is called after the step
// and returns false to stop. A template so that the simulator's loop has no indirect calls.
template <typename Observer>
PlayResult PlayComputerMatch(Match& match, std::span<const PlayerKind> kinds, RandomSource& random, Observer& observer,
                             std::int64_t turn_cap) {
  PlayResult result;
  result.turns = 1;
  const auto stop = [&result](PlayEnd end) {
    result.end = end;
    return result;
  };
  while (match.phase() != Phase::kOver) {
    if (result.turns > turn_cap) return stop(PlayEnd::kStuck);
    const auto number = match.DrawRoll(random);
    if (!number) return stop(PlayEnd::kRefused);
    ++result.rolls;
    if (!observer.OnRoll(match, *number)) return stop(PlayEnd::kStopped);
    const auto roll = match.PlayRoll();
    if (!roll) return stop(PlayEnd::kRefused);
    if (!observer.OnPlay(match, *roll)) return stop(PlayEnd::kStopped);
    NextTurn next = roll->next;
    if (!roll->legal.Empty()) {
      const int token = ChooseToken(kinds[match.turn_seat()], match, random);
      const auto choice = match.Choose(token);
      if (!choice) return stop(PlayEnd::kRefused);
      result.captures += choice->move.capture_count;
      if (!observer.OnChoice(match, token, *choice)) return stop(PlayEnd::kStopped);
      next = choice->next;
    }
    if (next == NextTurn::kNextSeat) ++result.turns;
  }
  return result;
}

}  // namespace ludo::rules
