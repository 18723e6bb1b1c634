// The seats in play and their turn order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "rules/board.h"

namespace ludo::rules {

inline constexpr int kMinSeats = 2;
inline constexpr int kMaxSeats = 4;

// Two to four distinct colours in turn order; only the factories below make one.
class SeatList {
 public:
  // Nothing when the count is not 2..4 or a colour repeats.
  static std::optional<SeatList> Of(std::span<const Color> colors);
  // The seats of a local match of player_count (2..4) players: four seats in colour order;
  // three: red, blue, green whatever was chosen; two: the chosen colour, then the one opposite.
  static SeatList ForLocalMatch(int player_count, Color chosen);

  int Count() const { return count_; }
  Color At(int seat) const { return colors_[seat]; }
  // The seat of a colour, or -1 when it is not in play.
  int SeatOf(Color color) const;

 private:
  SeatList() = default;
  std::array<Color, kMaxSeats> colors_{};
  std::uint8_t count_ = 0;
};

constexpr Color OppositeColor(Color color) { return ColorAt((ColorIndex(color) + 2) % kColorCount); }

}  // namespace ludo::rules
