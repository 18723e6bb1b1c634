// The four seat colours: the token palette, the turn-picture tints and the bridge to the rules' colours.
#include "client/board/board_colors.h"

#include <array>

#include "client/common/palette.h"

namespace ludo {
namespace {
// Looks up seat colours by token colour and mixes lighter and darker shades. Both tables are in
// the numeric order of TokenColor, so reordering that enum means reordering them too.
constexpr std::array<Color, 4> kSeatColors{ui::colors::kRed, ui::colors::kBlue, ui::colors::kGreenToken,
                                           ui::colors::kYellow};
constexpr std::array<Color, 4> kTurnColors{Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{0, 1, 0, 1},
                                           Color{1, 0.92156863f, 0.015686275f, 1}};
int Index(TokenColor color) {
  const int i = static_cast<int>(color);
  // A value outside the table falls back to entry 0, so the lookups stay in bounds.
  return i >= 0 && i < 4 ? i : 0;
}
}  // namespace

Color SeatColor(TokenColor color) { return kSeatColors[Index(color)]; }
Color TurnColor(TokenColor color) { return kTurnColors[Index(color)]; }

Color Darker(Color c, float amount) {
  // Alpha is kept: 0.8 darkened by 0.25 becomes 0.6.
  const float k = 1 - amount;
  return {c.r * k, c.g * k, c.b * k, c.a};
}
Color Lighter(Color c, float amount) {
  // Moves each channel part of the way to 1: 0.8 with amount 0.25 becomes 0.85.
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

TokenColor TokenColorAt(int index) {
  return index >= 0 && index < 4 ? static_cast<TokenColor>(index) : TokenColor::RED;
}

}  // namespace ludo
