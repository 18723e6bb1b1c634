// The pure move rules: which tokens can play a roll, where a move ends, captures, home, extra rolls.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "rules/board_state.h"

namespace ludo::rules {

// A token sent back to its yard by a move.
struct Capture {
  Color color = Color::kRed;
  std::uint8_t token = 0;
  std::uint8_t from_index = 0;  // where it stood, for the walk back
  friend constexpr bool operator==(const Capture&, const Capture&) = default;
};

// At most one token of each other seat is captured by one move.
using CaptureList = std::array<Capture, kColorCount - 1>;

// Which tokens a move captures on an exposed track square (safe squares, home columns and homes see
// no capture under either rule, and tokens in the yard are never captured). A match is made with one.
enum class CaptureRule : std::uint8_t {
  // From every other seat, the first token (token order) standing there goes back; tokens
  // standing together give no protection, but a seat loses only one of them.
  kOnePerSeat,
  // Only a lone token: when exactly one token of the other seats stands there it goes back; two or
  // more (two of one seat, or one each of two seats) protect each other and nothing is captured.
  kLoneToken,
};
// The local match's rule and the online match's.
inline constexpr CaptureRule kLocalCaptureRule = CaptureRule::kOnePerSeat;
inline constexpr CaptureRule kOnlineCaptureRule = CaptureRule::kLoneToken;

struct MoveOutcome {
  Color color = Color::kRed;
  std::uint8_t token = 0;
  std::uint8_t from_index = 0;
  std::uint8_t to_index = 0;
  std::uint8_t capture_count = 0;
  CaptureList captures{};
  bool reached_home = false;
  bool seat_finished = false;  // this move brought the seat's fourth token home
  // The seat rolls again: a played 6, a capture or a token reaching home, unless the seat finished.
  bool extra_roll = false;

  std::span<const Capture> Captured() const { return {captures.data(), capture_count}; }
};

// The path index a token reaches with a roll: a token in the yard opens onto its start square.
constexpr int Destination(int from_index, int roll) {
  return from_index == kYardIndex ? kStartIndex : from_index + roll;
}

// The tokens of a seat that can play a roll 1..6:
// - a token in the yard opens with a 6, and also with a 1 once the seat is open (SeatOpen);
// - a token on its path moves exactly the roll, and only if that does not pass home;
// - a token at home never moves.
TokenSet LegalTokens(const BoardState& board, Color color, int roll);

// The tokens a token of `mover` landing on `to_index` captures under `rule`. Returns how many were
// written to `out`.
int FindCaptures(const BoardState& board, Color mover, int to_index, CaptureList& out,
                 CaptureRule rule = kLocalCaptureRule);

// Plays a legal move (token in LegalTokens for the roll): moves the token, sends the tokens `rule`
// captures back to the yard and reports what happened.
MoveOutcome ApplyMove(BoardState& board, Color color, int token, int roll, CaptureRule rule = kLocalCaptureRule);

}  // namespace ludo::rules
