// Class-level events that report what the local match does, for the tests, the simulator and the benchmarks.
#pragma once

#include "client/platform/event.h"

namespace ludo {

class Player;
class Tokens;

struct BoardEvents {
  // A local roll settled on its number (the rule against a third six applied), just before it is used.
  static inline Event<Player&, int> rollSettled;
  // A playable token was pressed and starts its move (opening or walk); the seat's offers still stand.
  static inline Event<Player&, Tokens&> tokenPressed;
  // A move has been checked and every token sent back is in its yard again: the board is at rest.
  static inline Event<Player&> moveSettled;
  // The turn clock of a seat ran out before it moved.
  static inline Event<Player&> turnClockRanOut;
  // A seat was given the turn.
  static inline Event<Player&> turnGiven;

  static void Reset() {
    rollSettled.Clear();
    tokenPressed.Clear();
    moveSettled.Clear();
    turnClockRanOut.Clear();
    turnGiven.Clear();
  }
};

}  // namespace ludo
