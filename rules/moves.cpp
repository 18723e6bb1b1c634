// The pure move rules: which tokens can play a roll, where a move ends, captures, home, extra rolls.
#include "rules/moves.h"

#include "rules/dice.h"

namespace ludo::rules {

TokenSet LegalTokens(const BoardState& board, Color color, int roll) {
  const TokenSet in_yard = TokensAt(board, color, kYardIndex);
  // Every token that is out of the yard and not past home after the roll (at home included: 57 + roll passes it).
  const TokenSet may_walk = TokensAtMost(board, color, kHomeIndex - roll);
  const TokenSet walking = TokenSet::FromBits(static_cast<std::uint8_t>(may_walk.Bits() & ~in_yard.Bits()));
  const bool opens = roll == kDieFaces || (roll == 1 && in_yard.Count() < kTokensPerSeat);
  return opens ? TokenSet::FromBits(static_cast<std::uint8_t>(walking.Bits() | in_yard.Bits())) : walking;
}

int FindCaptures(const BoardState& board, Color mover, int to_index, CaptureList& out, CaptureRule rule) {
  if (!IsExposed(mover, to_index)) return 0;
  const int square = TrackSquare(mover, to_index);
  int count = 0;
  int standing = 0;  // every token of the other colours on the square, for the lone-token rule
  for (int c = 0; c < kColorCount; ++c) {
    const Color other = ColorAt(c);
    if (other == mover) continue;
    const int other_index = PathIndexOnSquare(other, square);
    if (other_index > kLastTrackIndex) continue;  // the square is not on other's path
    const TokenSet there = TokensAt(board, other, other_index);
    if (there.Empty()) continue;  // the common case, found without a loop
    standing += there.Count();
    const int first = there.Nth(0);
    out[count++] = Capture{other, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(other_index)};
  }
  if (rule == CaptureRule::kLoneToken && standing != 1) return 0;
  return count;
}

MoveOutcome ApplyMove(BoardState& board, Color color, int token, int roll, CaptureRule rule) {
  MoveOutcome outcome;
  outcome.color = color;
  outcome.token = static_cast<std::uint8_t>(token);
  outcome.from_index = static_cast<std::uint8_t>(board.At(color, token));
  const int to = Destination(outcome.from_index, roll);
  outcome.to_index = static_cast<std::uint8_t>(to);
  board.Set(color, token, to);

  outcome.capture_count = static_cast<std::uint8_t>(FindCaptures(board, color, to, outcome.captures, rule));
  for (const Capture& capture : outcome.Captured()) board.Set(capture.color, capture.token, kYardIndex);

  outcome.reached_home = to == kHomeIndex;
  outcome.seat_finished = outcome.reached_home && SeatFinished(board, color);
  outcome.extra_roll =
      !outcome.seat_finished && (roll == kDieFaces || outcome.capture_count > 0 || outcome.reached_home);
  return outcome;
}

}  // namespace ludo::rules
