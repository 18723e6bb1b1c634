// An independent referee that follows a match step by step and reports any move the rules forbid.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "rules/match.h"

namespace ludo::sim {

// Keeps its own model of the match (token positions, whose turn, sixes, places), works out from
// scratch what each step must do, using board cells rather than the library's square
// arithmetic, and compares the match with it after every step. Each call returns a
// description of the first difference, or nothing.
class RuleChecker {
 public:
  explicit RuleChecker(const rules::Match& match);

  std::optional<std::string> AfterRoll(const rules::Match& match, int number);
  std::optional<std::string> AfterPlay(const rules::Match& match, const rules::RollOutcome& outcome);
  std::optional<std::string> AfterChoice(const rules::Match& match, int token, const rules::ChoiceOutcome& outcome);
  // At the end: every seat has a distinct place 1..seats and the match says it is over.
  std::optional<std::string> AtEnd(const rules::Match& match) const;

 private:
  rules::TokenSet ExpectedLegal(int number) const;
  void PassTurn();
  // Phase and whose turn; a roll changes nothing else.
  std::optional<std::string> CompareTurn(const rules::Match& match, rules::Phase phase) const;
  // Turn, every token's position and the ranks; after a move.
  std::optional<std::string> CompareState(const rules::Match& match, rules::Phase phase) const;

  rules::SeatList seats_;
  rules::BoardState positions_;  // the model's own positions, kept in the board's layout to compare
  std::array<int, rules::kMaxSeats> ranks_{};
  int finished_ = 0;
  int seat_ = 0;
  int sixes_ = 0;
  int number_ = 0;
  rules::TokenSet legal_;  // what the model offers for number_
  bool over_ = false;
};

}  // namespace ludo::sim
