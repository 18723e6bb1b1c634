// The points a member scores at a tournament's table: progress on the board, and places won at its end.
#pragma once

#include <cstdint>

#include "rules/board_state.h"

namespace ludo::server::match {

// Points per finishing rank: this many for each seat of the table the member finished ahead of. More than
// the most progress can give (four tokens home are 228 squares), so a better rank always scores more.
inline constexpr std::int32_t kPointsPerPlaceAhead = 1000;

// One point for every square the colour's tokens have travelled (a token home counts its whole path), and
// for a member who brought all four home at `rank` (1 the first; 0 while not finished) kPointsPerPlaceAhead
// for each seat of the table below that rank. A member still playing or put out scores its progress only.
std::int32_t TournamentPoints(const rules::BoardState& board, rules::Color color, int rank, int players);

}  // namespace ludo::server::match
