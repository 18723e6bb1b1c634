// Board geometry tables: every cell is red's quarter turned clockwise once per colour.
#include "rules/board.h"

#include <array>

namespace ludo::rules {
namespace {

constexpr int kLast = kGridSize - 1;

// A quarter turn clockwise about the centre of the grid.
constexpr Cell TurnClockwise(Cell cell, int times) {
  for (int i = 0; i < times; ++i) cell = Cell{cell.col, static_cast<std::int8_t>(kLast - cell.row)};
  return cell;
}

// Red's quarter of the track: its start square, along the left arm, up the top arm and across
// the top; the next quarter starts at blue's start square.
constexpr std::array<Cell, kStartSpacing> kRedQuarter{{
    {6, 1},
    {6, 2},
    {6, 3},
    {6, 4},
    {6, 5},
    {5, 6},
    {4, 6},
    {3, 6},
    {2, 6},
    {1, 6},
    {0, 6},
    {0, 7},
    {0, 8},
}};
constexpr std::array<Cell, kHomeColumnSquares + 1> kRedHomeStretch{{{7, 1}, {7, 2}, {7, 3}, {7, 4}, {7, 5}, {7, 6}}};
constexpr std::array<Cell, kTokensPerSeat> kRedYardSpots{{{2, 2}, {2, 3}, {3, 2}, {3, 3}}};

constexpr std::array<Cell, kTrackSquares> MakeTrack() {
  std::array<Cell, kTrackSquares> track{};
  for (int square = 0; square < kTrackSquares; ++square) {
    track[square] = TurnClockwise(kRedQuarter[square % kStartSpacing], square / kStartSpacing);
  }
  return track;
}
constexpr std::array<Cell, kTrackSquares> kTrack = MakeTrack();

constexpr bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

Cell TrackCell(int track_square) { return kTrack[track_square]; }

Cell PathCell(Color color, int path_index) {
  if (path_index <= kLastTrackIndex) return kTrack[TrackSquare(color, path_index)];
  return TurnClockwise(kRedHomeStretch[path_index - kLastTrackIndex - 1], ColorIndex(color));
}

Cell YardCell(Color color, int token) { return TurnClockwise(kRedYardSpots[token], ColorIndex(color)); }

CellInfo DescribeCell(Cell cell) {
  for (int square = 0; square < kTrackSquares; ++square) {
    if (kTrack[square] != cell) continue;
    const Color quarter = ColorAt(square / kStartSpacing);
    const auto number = static_cast<std::int8_t>(square);
    if (square == StartSquare(quarter)) return {CellKind::kStart, quarter, number};
    return {IsSafeSquare(square) ? CellKind::kSafe : CellKind::kTrack, quarter, number};
  }
  for (int c = 0; c < kColorCount; ++c) {
    const Color color = ColorAt(c);
    for (int index = kLastTrackIndex + 1; index < kHomeIndex; ++index) {
      if (PathCell(color, index) == cell) return {CellKind::kHomeColumn, color, -1};
    }
    if (HomeCell(color) == cell) return {CellKind::kHome, color, -1};
    for (int token = 0; token < kTokensPerSeat; ++token) {
      if (YardCell(color, token) == cell) return {CellKind::kYardSpot, color, -1};
    }
  }
  // What is left is a yard corner or the centre; red's corner is the top-left 6 x 6.
  for (int c = 0; c < kColorCount; ++c) {
    const Cell back = TurnClockwise(cell, (kColorCount - c) % kColorCount);
    if (InRange(back.row, 0, 5) && InRange(back.col, 0, 5)) return {CellKind::kYard, ColorAt(c), -1};
  }
  return {CellKind::kCentre, Color::kRed, -1};
}

}  // namespace ludo::rules
