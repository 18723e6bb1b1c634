// Board geometry: the shared track, each colour's path, yards, home and safe squares on the 15 x 15 grid.
#pragma once

#include <cstdint>

namespace ludo::rules {

// The four colours in seat order; the values are those of the client's TokenColor.
enum class Color : std::uint8_t { kRed = 0, kBlue = 1, kGreen = 2, kYellow = 3 };

inline constexpr int kColorCount = 4;
inline constexpr int kTokensPerSeat = 4;
inline constexpr int kGridSize = 15;

// The shared track: 52 squares numbered clockwise from the red start square.
inline constexpr int kTrackSquares = 52;
// Start squares are 13 track squares apart, in colour order.
inline constexpr int kStartSpacing = 13;
// The second safe square of each quarter lies this many squares after the start square.
inline constexpr int kSafeOffset = 8;

// Path indices (the "tokenPlace" of a token): 0 is the yard, 1 the start square, k the k-th square.
inline constexpr int kYardIndex = 0;
inline constexpr int kStartIndex = 1;
inline constexpr int kLastTrackIndex = 51;    // the start square and the next 50 track squares
inline constexpr int kHomeColumnSquares = 5;  // indices 52..56
inline constexpr int kHomeIndex = 57;         // the centre; also the number of squares of a path
inline constexpr int kPathLength = kHomeIndex;

// Place numbers (the Waypoint "place"): one per square, equal exactly for the same square.
// 0..51 track squares, 52..71 home columns (5 per colour), 72..75 the four home squares.
inline constexpr int kPlaceCount = kTrackSquares + kColorCount * kHomeColumnSquares + kColorCount;

constexpr int ColorIndex(Color color) { return static_cast<int>(color); }
constexpr Color ColorAt(int index) { return static_cast<Color>(index); }

struct Cell {
  std::int8_t row = 0;  // 0 is the top row
  std::int8_t col = 0;  // 0 is the left column
  friend constexpr bool operator==(Cell, Cell) = default;
};

constexpr int StartSquare(Color color) { return ColorIndex(color) * kStartSpacing; }
// Bit s is set for each safe track square s: a mask instead of a division in the move rules.
inline constexpr std::uint64_t kSafeSquareMask = [] {
  std::uint64_t mask = 0;
  for (int square = 0; square < kTrackSquares; ++square) {
    const int in_quarter = square % kStartSpacing;
    if (in_quarter == 0 || in_quarter == kSafeOffset) mask |= std::uint64_t{1} << square;
  }
  return mask;
}();
constexpr bool IsSafeSquare(int track_square) { return (kSafeSquareMask >> track_square) & 1u; }
// Whether a path index stands on the shared track (where tokens of different colours meet).
constexpr bool OnTrack(int path_index) { return path_index >= kStartIndex && path_index <= kLastTrackIndex; }
// The shared track square under a path index; only for OnTrack indices.
constexpr int TrackSquare(Color color, int path_index) {
  const int square = StartSquare(color) + path_index - kStartIndex;
  return square < kTrackSquares ? square : square - kTrackSquares;  // no division in the hot path
}
// The path index of `color` under a track square: 1..51 on its path; kLastTrackIndex + 1 for the square
// just before its start square, which is not on its path (the path turns into the home column earlier).
constexpr int PathIndexOnSquare(Color color, int track_square) {
  const int ahead = track_square - StartSquare(color);
  return (ahead < 0 ? ahead + kTrackSquares : ahead) + kStartIndex;
}
// The place number of a path index; a token in the yard carries its start square's place.
constexpr int Place(Color color, int path_index) {
  if (path_index <= kLastTrackIndex) return TrackSquare(color, path_index < kStartIndex ? kStartIndex : path_index);
  if (path_index < kHomeIndex) {
    return kTrackSquares + ColorIndex(color) * kHomeColumnSquares + (path_index - kLastTrackIndex - 1);
  }
  return kTrackSquares + kColorCount * kHomeColumnSquares + ColorIndex(color);
}
// Whether the square of a path index is one of the eight safe track squares (the Waypoint's isSafe).
constexpr bool IsSafeIndex(Color color, int path_index) {
  return OnTrack(path_index) && IsSafeSquare(TrackSquare(color, path_index));
}
// Whether a token standing on this path index can be captured at all (safe squares and the
// home column and home, which no other colour enters, cannot).
constexpr bool IsExposed(Color color, int path_index) {
  return OnTrack(path_index) && !IsSafeSquare(TrackSquare(color, path_index));
}

// Grid cells, for drawing the board and placing tokens.
Cell TrackCell(int track_square);
// The cell of a path index 1..57 (57 is the colour's home cell in the centre).
Cell PathCell(Color color, int path_index);
// The yard spot of a token 0..3.
Cell YardCell(Color color, int token);
inline Cell HomeCell(Color color) { return PathCell(color, kHomeIndex); }

// What a grid cell is, for drawing.
enum class CellKind : std::uint8_t {
  kYard,        // the colour's 6 x 6 corner
  kYardSpot,    // one of the four token spots inside it
  kTrack,       // an ordinary shared track square
  kStart,       // the colour's start square (safe)
  kSafe,        // a safe track square that is nobody's start
  kHomeColumn,  // one of the colour's five home-column squares
  kHome,        // the colour's home cell in the centre
  kCentre,      // the rest of the centre 3 x 3
};
struct CellInfo {
  CellKind kind = CellKind::kCentre;
  Color color = Color::kRed;      // the owner; for kTrack and kSafe the colour whose quarter it is in
  std::int8_t track_square = -1;  // 0..51 for kTrack, kStart and kSafe, else -1
};
// Describes any cell of the grid; row and col in 0..14.
CellInfo DescribeCell(Cell cell);

}  // namespace ludo::rules
