// The whole-match state machine: whose turn, roll, legal tokens, choice, extra roll or pass, places, end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "rules/board_state.h"
#include "rules/moves.h"
#include "rules/random_source.h"
#include "rules/seats.h"

namespace ludo::rules {

enum class Phase : std::uint8_t {
  kAwaitRoll,    // the seat with the turn is to roll
  kRolled,       // the number is drawn and shown; PlayRoll uses it
  kAwaitChoice,  // the number can be played; the seat picks one of Legal()
  kOver,         // one seat is left unfinished
};

enum class NextTurn : std::uint8_t {
  kSameSeat,  // an extra roll: the six count is kept
  kNextSeat,  // the turn passed to the next unfinished seat
  kMatchOver,
};

struct RollOutcome {
  int number = 0;
  TokenSet legal;                       // empty when the roll cannot be played
  NextTurn next = NextTurn::kSameSeat;  // kNextSeat when the roll could not be played
};

struct ChoiceOutcome {
  MoveOutcome move;
  NextTurn next = NextTurn::kNextSeat;
};

// Drives one match. Each call is valid in one phase and returns nothing when called out of
// phase or with a token that cannot play, so a referee may pass untrusted input straight in.
class Match {
 public:
  // first_seat is the index in `seats` of the seat that starts; `board` may hold a position to
  // resume (no seat in it may have finished); `capture_rule` decides what a landing captures.
  Match(SeatList seats, int first_seat, const BoardState& board = {}, CaptureRule capture_rule = kLocalCaptureRule);
  // Who starts is drawn uniformly among the seats.
  static Match WithRandomFirst(SeatList seats, RandomSource& random, CaptureRule capture_rule = kLocalCaptureRule);

  // kAwaitRoll → kRolled: draws 1..6 under the rule against a third six.
  [[nodiscard]] std::optional<int> DrawRoll(RandomSource& random);
  // kRolled → kAwaitChoice when some token can play the number; otherwise the turn passes.
  [[nodiscard]] std::optional<RollOutcome> PlayRoll();
  // kAwaitChoice: plays a token of legal(), then gives an extra roll, passes or ends the match.
  [[nodiscard]] std::optional<ChoiceOutcome> Choose(int token);
  // The turn clock ran out before a token was chosen: the turn passes, a drawn number is lost.
  // Returns false when the match is over.
  bool TimeOut();

  Phase phase() const { return phase_; }
  const BoardState& board() const { return board_; }
  const SeatList& seats() const { return seats_; }
  CaptureRule capture_rule() const { return capture_rule_; }
  int turn_seat() const { return turn_seat_; }
  Color turn_color() const { return seats_.At(turn_seat_); }
  // The number drawn (kRolled, kAwaitChoice), else 0.
  int number() const { return number_; }
  // Sixes rolled by the seat with the turn since the turn came to it.
  int sixes_this_turn() const { return sixes_; }
  // The tokens offered for the number (kAwaitChoice), else empty.
  TokenSet legal() const { return legal_; }
  // The finishing place of a seat: 1 for the first to finish, 0 while it plays.
  int rank(int seat) const { return ranks_[seat]; }
  int finished_count() const { return finished_; }
  // Every seat's final place once the match is over: the finishers' ranks, and the last place
  // for the seat that was left.
  std::array<int, kMaxSeats> Places() const;

 private:
  // Ranks a finisher and ends the match, gives the extra roll or passes the turn.
  NextTurn NextSeatAfter(const MoveOutcome& move);
  void PassTurn();

  SeatList seats_;
  BoardState board_;
  std::array<std::uint8_t, kMaxSeats> ranks_{};
  std::uint8_t turn_seat_ = 0;
  std::uint8_t finished_ = 0;
  std::uint8_t number_ = 0;
  std::uint8_t sixes_ = 0;
  TokenSet legal_;
  Phase phase_ = Phase::kAwaitRoll;
  CaptureRule capture_rule_ = kLocalCaptureRule;
};

}  // namespace ludo::rules
