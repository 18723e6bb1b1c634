// A bot's copy of the match it sits in: the seats by name and colour, and the shared rules::Match (with the online
// capture rule) fed with the server's rolls and the announced moves, so the strong player weighs the server's board.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/match.h"

namespace ludo::bot {

struct MirrorSeat {
  std::string name;
  rules::Color color = rules::Color::kRed;
};

class MatchMirror {
 public:
  // Seats the users and places their tokens as an "Info" gives them (the server's word replaces the copy).
  void Seat(std::vector<MirrorSeat> seats, const rules::BoardState& board);
  bool Seated() const { return match_.has_value(); }

  // The server rolled `number` for `name`: returns the tokens that can play it on the copy, or nothing when
  // the name holds no seat. A roll out of the copy's turn (a missed turn the copy did not see) restarts the
  // copy's turn at that seat.
  std::optional<rules::TokenSet> Rolled(const std::string& name, int number);
  // The token `name` moved with its last roll: the outcome on the copy, or nothing when the copy cannot play
  // it. A copy seated anew since that roll (an "Info" in between) replays the roll first.
  std::optional<rules::ChoiceOutcome> Moved(const std::string& name, int token);
  // The turn of `name` ran out: a drawn number is lost and the turn passes.
  void Missed(const std::string& name);

  const MirrorSeat* SeatOf(const std::string& name) const;
  const MirrorSeat* SeatOf(rules::Color color) const;
  const rules::BoardState& board() const { return board_; }

 private:
  int SeatIndexOf(const std::string& name) const;
  // Starts the copy's turn at a seat, keeping the board (ranks and the six count start anew).
  void RestartAt(int seat);

  std::vector<MirrorSeat> seats_;
  rules::BoardState board_;  // the board while no match runs on the copy, and the last one it had
  std::optional<rules::Match> match_;
  std::string last_roller_;  // who rolled last, and what

  int last_roll_ = 0;
};

}  // namespace ludo::bot
