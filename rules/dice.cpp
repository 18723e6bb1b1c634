// The die and the rule against a third six in one turn.
#include "rules/dice.h"

namespace ludo::rules {

int SettleRoll(int face, int& sixes_this_turn, RandomSource& random) {
  if (face != kDieFaces) return face;
  ++sixes_this_turn;
  if (sixes_this_turn <= kMaxSixesPerTurn) return face;
  return 1 + random.UniformBelow(kDieFaces - 1);
}

int RollDie(int& sixes_this_turn, RandomSource& random) {
  return SettleRoll(1 + random.UniformBelow(kDieFaces), sixes_this_turn, random);
}

}  // namespace ludo::rules
