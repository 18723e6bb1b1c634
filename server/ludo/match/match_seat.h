// One seat of a match room as the referee keeps it, and where the seats of a table sit on the board.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "rules/board.h"
#include "server/core/entities.h"

namespace ludo::server::match {

// The board has four seats in colour order; a table of 2 uses two opposite ones.
inline constexpr int kBoardSeats = 4;

struct MatchSeat {
  std::int64_t member = 0;  // 0: nobody sits here
  std::string name;         // the member's user name
  std::string nickname;     // shown to the others ("nickname" set in the lobby, else the name)
  std::int32_t color_index = 0;  // the colour the member chose in the lobby ("color"), 0 when none
  std::weak_ptr<User> user;      // empty while the member is away (disconnected); the seat is kept
  std::int32_t misses = 0;
  std::int32_t forfeit_order = 0;  // 0 while in the match; 1 for the first member put out, 2 for the next...

  bool Taken() const { return member != 0; }
  bool Forfeited() const { return forfeit_order != 0; }
};

using BoardSeats = std::array<MatchSeat, kBoardSeats>;

// The board seat of the match's seat index: all four for 4 players, 0 and 2 for 2.
constexpr int BoardSeatOf(int match_seat, int players) { return players == kBoardSeats ? match_seat : match_seat * 2; }
// The match's seat index of a board seat in use.
constexpr int MatchSeatOf(int board_seat, int players) { return players == kBoardSeats ? board_seat : board_seat / 2; }
// The colour on a board seat.
constexpr rules::Color ColorOfBoardSeat(int board_seat) { return rules::ColorAt(board_seat); }

}  // namespace ludo::server::match
