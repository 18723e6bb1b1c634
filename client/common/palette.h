// The colours of the app's look, shared by every screen and the board.
#pragma once

#include "client/platform/math.h"

namespace ludo::ui {

namespace colors {
// The digits are read as 0xRRGGBB: 0x1B2450 is red 0x1B, green 0x24 and blue 0x50. Being inline
// constexpr, the constants can be included by many source files without duplicate definitions.
inline constexpr Color kBackgroundTop = Color::Rgb(0x1B2450);
inline constexpr Color kBackgroundBottom = Color::Rgb(0x0B1026);
inline constexpr Color kPanel = Color::Rgb(0x18204A);
inline constexpr Color kPanelEdge = Color::Rgb(0x2C3870);
inline constexpr Color kField = Color::Rgb(0x0F1638);
inline constexpr Color kGold = Color::Rgb(0xF9B233);
inline constexpr Color kGreen = Color::Rgb(0x2EBD59);
inline constexpr Color kText = Color::Rgb(0xFFFFFF);
inline constexpr Color kMuted = Color::Rgb(0x9AA4D6);
inline constexpr Color kDarkText = Color::Rgb(0x1A1A2E);
inline constexpr Color kRed = Color::Rgb(0xE53935);
inline constexpr Color kBlue = Color::Rgb(0x1E88E5);
// A different green from kGreen (0x43A047 against 0x2EBD59), so the two are not interchangeable.
inline constexpr Color kGreenToken = Color::Rgb(0x43A047);
inline constexpr Color kYellow = Color::Rgb(0xFDD835);
}  // namespace colors

}  // namespace ludo::ui
