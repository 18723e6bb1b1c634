// An observer of PlayComputerMatch that watches nothing and never stops the match.
#pragma once

#include "rules/match.h"

namespace ludo::rules::testing {

struct Quiet {
  bool OnRoll(const Match&, int) { return true; }
  bool OnPlay(const Match&, const RollOutcome&) { return true; }
  bool OnChoice(const Match&, int, const ChoiceOutcome&) { return true; }
};

}  // namespace ludo::rules::testing
