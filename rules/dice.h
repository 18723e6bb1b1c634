// The die and the rule against a third six in one turn.
#pragma once

#include "rules/random_source.h"

namespace ludo::rules {

inline constexpr int kDieFaces = 6;
// A seat rolls at most this many sixes between taking the turn and handing it on.
inline constexpr int kMaxSixesPerTurn = 2;

// Settles a rolled face: a six is counted in sixes_this_turn, and a six that would be more than
// kMaxSixesPerTurn becomes a fresh draw of 1 to 5. The count goes back to 0 only when the turn
// passes to another seat (extra rolls keep it).
inline int SettleRoll(int face, int& sixes_this_turn, RandomSource& random) {
  if (face != kDieFaces) return face;
  ++sixes_this_turn;
  if (sixes_this_turn <= kMaxSixesPerTurn) return face;
  return 1 + random.UniformBelow(kDieFaces - 1);
}

// Draws a face 1..6 and settles it.
inline int RollDie(int& sixes_this_turn, RandomSource& random) {
  return SettleRoll(1 + random.UniformBelow(kDieFaces), sixes_this_turn, random);
}

}  // namespace ludo::rules
