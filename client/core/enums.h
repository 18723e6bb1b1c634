// The enumerations shared by local and online play, stored as 32-bit integers.
#pragma once

#include <cstdint>

namespace ludo {

enum class TokenColor : std::int32_t { RED = 0, BLUE = 1, GREEN = 2, YELLOW = 3 };
enum class TotalPlayer : std::int32_t { TWO = 0, THREE = 1, FOUR = 2 };
enum class PlayerType : std::int32_t { COM = 0, Player = 1 };
// How the computer seats of a match on the board play: a random legal token, the strong player's order
// of preference, or the hard player's look-ahead.
enum class ComputerLevel : std::int32_t { Random = 0, Strong = 1, Hard = 2 };
inline constexpr int kComputerLevelCount = 3;
// The two kinds of online match other than the public table.
enum class GameType : std::int32_t { PRIVATE = 0, TOURNAMENT = 1 };

// Number of seats of a player count: TWO is 2, THREE is 3, FOUR is 4.
constexpr int SeatCount(TotalPlayer p) { return static_cast<int>(p) + 2; }

}  // namespace ludo
