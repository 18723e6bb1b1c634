// The seats in play and their turn order.
#include "rules/seats.h"

#include <algorithm>

namespace ludo::rules {

// Builds the seat lists a match runs on, either checked from given colours or laid out for a local
// game. Of asks SeatOf about the list while it grows, so a repeated colour is found before it is
// stored.
std::optional<SeatList> SeatList::Of(std::span<const Color> colors) {
  if (colors.size() < kMinSeats || colors.size() > kMaxSeats) return std::nullopt;
  SeatList seats;
  for (Color color : colors) {
    if (ColorIndex(color) >= kColorCount || seats.SeatOf(color) >= 0) return std::nullopt;
    seats.colors_[seats.count_++] = color;
  }
  return seats;
}

SeatList SeatList::ForLocalMatch(int player_count, Color chosen) {
  SeatList seats;
  // A count below two also becomes a two-seat match; one above four is cut to kMaxSeats below.
  if (player_count <= kMinSeats) {
    seats.colors_ = {chosen, OppositeColor(chosen)};
    seats.count_ = kMinSeats;
    return seats;
  }
  seats.count_ = static_cast<std::uint8_t>(std::min(player_count, kMaxSeats));
  for (int seat = 0; seat < seats.count_; ++seat) seats.colors_[seat] = ColorAt(seat);
  return seats;
}

int SeatList::SeatOf(Color color) const {
  for (int seat = 0; seat < count_; ++seat) {
    if (colors_[seat] == color) return seat;
  }
  return -1;
}

}  // namespace ludo::rules
