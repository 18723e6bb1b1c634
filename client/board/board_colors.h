// The four seat colours: the token palette, the turn-picture tints and the bridge to the rules' colours.
#pragma once

#include "client/core/enums.h"
#include "client/platform/math.h"
#include "rules/board.h"

namespace ludo {

// The colour a seat's tokens, yard and home column are painted in.
Color SeatColor(TokenColor color);
// The tint of a seat's turn picture (red, blue, green and a warm yellow, full strength).
Color TurnColor(TokenColor color);
// A colour mixed towards black (amount 0..1), for edges and shadows.
Color Darker(Color c, float amount);
// A colour mixed towards white (amount 0..1), for highlights.
Color Lighter(Color c, float amount);

constexpr rules::Color ToRules(TokenColor color) { return static_cast<rules::Color>(static_cast<int>(color)); }
constexpr TokenColor FromRules(rules::Color color) { return static_cast<TokenColor>(rules::ColorIndex(color)); }
// The colour of a colour index 0..3 (seat order); anything else is red.
TokenColor TokenColorAt(int index);

}  // namespace ludo
