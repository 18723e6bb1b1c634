// The final places of a match in which members may have been put out before it ended.
#pragma once

#include <array>

#include "rules/match.h"

namespace ludo::server::match {

// forfeit_order[s] is 0 for a seat still in the match, else 1 for the first seat put out, 2 for the next...
// Places: the finishers by rank, then the seats still in the match in seat order, then the seats put out,
// the last one put out first. A seat that finished before it left keeps its rank.
std::array<int, rules::kMaxSeats> Standings(const rules::Match& match, const std::array<int, rules::kMaxSeats>& forfeit_order);

// The seats that still play: neither finished nor put out.
int SeatsInPlay(const rules::Match& match, const std::array<int, rules::kMaxSeats>& forfeit_order);

}  // namespace ludo::server::match
