// Waypoint: the marker on one square of the board (home square, safe square, the square's number).
#pragma once

#include "client/platform/component.h"

namespace ludo {

class Waypoint : public Component {
 public:
  Waypoint() = default;
  Waypoint(bool home, bool safe, int number) : isHome(home), isSafe(safe), place(number) {}

  bool isHome = false;  // this square ends a seat's path
  bool isSafe = false;  // a token standing here cannot be captured
  // The number of the square; two tokens stand on the same square exactly when their places are equal.
  int place = 0;
};

}  // namespace ludo
