// Facts about the online match the board's shared classes need; a local match leaves them at their defaults.
#pragma once

namespace ludo {

struct MatchMode {
  // The online match belongs to a tournament ("isTournament" of the match information). The online
  // match controller sets it when the information arrives; the board reads it when a token goes back
  // to its yard and when a seat shows its tournament points.
  static inline bool isTournament = false;
  static void Reset() { isTournament = false; }
};

}  // namespace ludo
