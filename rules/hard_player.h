// The hard player: looks ahead over the dice (its own rolls and the next seats' replies) and weighs
// each position by progress, the risk of being sent back and the chances to send others back.
#pragma once

#include "rules/board_state.h"
#include "rules/moves.h"
#include "rules/random_source.h"
#include "rules/seats.h"

namespace ludo::rules {

// How many dice ahead the hard player looks: its move, then this many rolls (an extra roll of its
// own or the next seats' replies, each seat answering with its best move by the position's value).
inline constexpr int kHardLookAhead = 3;
// The most positions one choice may value. A search that would pass it (a tree of many extra rolls)
// is given up for the answer of one roll less, so that a choice stays within a millisecond or two.
inline constexpr int kHardPositionBudget = 12000;

// The hard player's choice for seat `seat` of `seats` (the colours in play, in turn order), which
// rolled `roll` on `board`. It searches one roll deeper at a time up to `look_ahead` and keeps the
// deepest search that finished within kHardPositionBudget. Full ties are drawn at random. `legal`
// must not be empty; a single candidate is returned without a search.
int ChooseHardToken(const BoardState& board, const SeatList& seats, int seat, int roll, TokenSet legal,
                    RandomSource& random, CaptureRule rule = kLocalCaptureRule, int look_ahead = kHardLookAhead);

}  // namespace ludo::rules
