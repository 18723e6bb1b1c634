// The board geometry: paths walk the grid square by square, the track is shared, places name squares.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "rules/board.h"

namespace ludo::rules {
namespace {

// Checks the board's geometry functions against one another over full ranges, then pins a few
// cells to literal coordinates. The early tests establish that path indexes map to distinct cells
// and that the four colours' paths meet on one shared track. Later ones rely on that mapping to
// compare Place numbers and the kinds and colours DescribeCell reports. The consistency checks
// alone would accept a board that was rotated or mirrored as a whole, so the last test fixes its
// orientation. The tests share no state beyond this colour list.
constexpr std::array<Color, kColorCount> kColors{Color::kRed, Color::kBlue, Color::kGreen, Color::kYellow};

std::pair<int, int> Key(Cell cell) { return {cell.row, cell.col}; }

TEST(BoardGeometryTest, EachPathWalksDistinctNeighbouringCellsIntoTheCentre) {
  for (Color color : kColors) {
    SCOPED_TRACE(ColorIndex(color));
    // Cells go in as row and column pairs because std::set needs an ordering; insert reports false
    // in second when the path comes back to a cell it has used.
    std::set<std::pair<int, int>> seen;
    for (int index = kStartIndex; index <= kHomeIndex; ++index) {
      const Cell cell = PathCell(color, index);
      ASSERT_TRUE(cell.row >= 0 && cell.row < kGridSize && cell.col >= 0 && cell.col < kGridSize);
      EXPECT_TRUE(seen.insert(Key(cell)).second) << "index " << index << " repeats a cell";
      if (index > kStartIndex) {
        const Cell before = PathCell(color, index - 1);
        // One step in any of the eight directions: the track cuts the inner corners diagonally.
        EXPECT_EQ(std::max(std::abs(cell.row - before.row), std::abs(cell.col - before.col)), 1) << "index " << index;
      }
    }
    // The loop runs from index 1 to 57, so a path that crosses itself once would leave 56 cells
    // here.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kPathLength));
    const Cell home = HomeCell(color);
    // Rows and columns 6 to 8 are the 3 by 3 block in the middle of the 15 by 15 grid.
    EXPECT_TRUE(home.row >= 6 && home.row <= 8 && home.col >= 6 && home.col <= 8);
  }
}

TEST(BoardGeometryTest, TrackIsSharedAndStartSquaresAreThirteenApart) {
  for (Color color : kColors) {
    // Gives red 0, blue 13, green 26 and yellow 39, so the order of the Color values matters as
    // well as the spacing.
    EXPECT_EQ(TrackSquare(color, kStartIndex), ColorIndex(color) * 13);
    for (int index = kStartIndex; index <= kLastTrackIndex; ++index) {
      EXPECT_EQ(PathCell(color, index), TrackCell(TrackSquare(color, index)));
    }
    // A path leaves the track on the square just before its own start square.
    EXPECT_EQ(TrackSquare(color, kLastTrackIndex), (StartSquare(color) + kTrackSquares - 2) % kTrackSquares);
  }
  // Two squares drawn on the same cell would collapse into one entry, so a full count of 52 proves
  // that the squares have distinct cells.
  std::set<std::pair<int, int>> track;
  for (int square = 0; square < kTrackSquares; ++square) track.insert(Key(TrackCell(square)));
  EXPECT_EQ(track.size(), static_cast<std::size_t>(kTrackSquares));
}

TEST(BoardGeometryTest, HomeColumnsBelongToOneColourEach) {
  std::map<std::pair<int, int>, int> owners;
  for (Color color : kColors) {
    for (int index = kLastTrackIndex + 1; index <= kHomeIndex; ++index) {
      // emplace refuses a key that is already present, so this fails when two home columns, or two
      // home cells, overlap.
      EXPECT_TRUE(owners.emplace(Key(PathCell(color, index)), ColorIndex(color)).second);
    }
  }
  // Runs as a second pass because owners must hold all four columns first: a colour's track has to
  // avoid the other colours' columns as well as its own.
  for (Color color : kColors) {
    for (int index = kStartIndex; index <= kLastTrackIndex; ++index)
      EXPECT_FALSE(owners.contains(Key(PathCell(color, index))));
  }
}

TEST(BoardGeometryTest, PlacesAreEqualExactlyForTheSameCell) {
  for (Color a : kColors) {
    for (Color b : kColors) {
      for (int i = kStartIndex; i <= kHomeIndex; ++i) {
        for (int j = kStartIndex; j <= kHomeIndex; ++j) {
          // Compares every pair of colour and index, so Place must agree for shared track squares,
          // such as red's 16 and green's 42, and differ for different cells.
          const bool same_cell = PathCell(a, i) == PathCell(b, j);
          ASSERT_EQ(Place(a, i) == Place(b, j), same_cell)
              << ColorIndex(a) << ":" << i << " " << ColorIndex(b) << ":" << j;
          ASSERT_LT(Place(a, i), kPlaceCount);
        }
      }
    }
    // The yard index lies below the loops' range and needs its own check.
    EXPECT_EQ(Place(a, kYardIndex), Place(a, kStartIndex)) << "a token in the yard carries its start square's place";
  }
}

TEST(BoardGeometryTest, EverySquareOfTheGridHasOneKind) {
  std::map<CellKind, int> counts;
  int safe = 0;
  for (int row = 0; row < kGridSize; ++row) {
    for (int col = 0; col < kGridSize; ++col) {
      // The casts are required: brace initialisation rejects narrowing a non-constant int to the
      // int8_t fields.
      const CellInfo info = DescribeCell(Cell{static_cast<std::int8_t>(row), static_cast<std::int8_t>(col)});
      ++counts[info.kind];
      if (info.kind == CellKind::kStart || info.kind == CellKind::kSafe) {
        ++safe;
        EXPECT_TRUE(IsSafeSquare(info.track_square));
      }
    }
  }
  EXPECT_EQ(safe, 8);
  EXPECT_EQ(counts[CellKind::kStart], 4);
  // Start and safe squares are kinds of their own, so the plain track squares number 52 - 8 = 44
  // and the three kinds have to be added up.
  EXPECT_EQ(counts[CellKind::kTrack] + counts[CellKind::kStart] + counts[CellKind::kSafe], kTrackSquares);
  EXPECT_EQ(counts[CellKind::kHomeColumn], 4 * kHomeColumnSquares);
  EXPECT_EQ(counts[CellKind::kHome], 4);
  EXPECT_EQ(counts[CellKind::kCentre], 5);
  EXPECT_EQ(counts[CellKind::kYardSpot], 16);
  // Four 6 by 6 corners less their 16 token spots leave 128. With 52 track, 20 home column, 4 home
  // and 5 centre cells, the kinds account for all 225 cells.
  EXPECT_EQ(counts[CellKind::kYard], 4 * 36 - 16);
}

TEST(BoardGeometryTest, DescriptionsAgreeWithThePaths) {
  for (Color color : kColors) {
    const CellInfo start = DescribeCell(PathCell(color, kStartIndex));
    EXPECT_EQ(start.kind, CellKind::kStart);
    EXPECT_EQ(start.color, color);
    // For red this is index 1 + 8 = 9, which is track square 8.
    EXPECT_EQ(DescribeCell(PathCell(color, kStartIndex + kSafeOffset)).kind, CellKind::kSafe);
    EXPECT_TRUE(IsSafeIndex(color, kStartIndex + kSafeOffset));
    EXPECT_FALSE(IsExposed(color, kStartIndex + kSafeOffset));
    EXPECT_TRUE(IsExposed(color, kStartIndex + 1));
    EXPECT_FALSE(IsExposed(color, kLastTrackIndex + 1)) << "the home column is nobody else's";
    EXPECT_EQ(DescribeCell(PathCell(color, kLastTrackIndex + 1)).color, color);
    EXPECT_EQ(DescribeCell(HomeCell(color)).kind, CellKind::kHome);
    for (int token = 0; token < kTokensPerSeat; ++token) {
      const CellInfo spot = DescribeCell(YardCell(color, token));
      EXPECT_EQ(spot.kind, CellKind::kYardSpot);
      EXPECT_EQ(spot.color, color);
    }
  }
}

// The cells docs/board.md draws: red top-left, then clockwise blue, green, yellow.
TEST(BoardGeometryTest, LandmarksOfTheDrawnBoard) {
  EXPECT_EQ(PathCell(Color::kRed, kStartIndex), (Cell{6, 1}));
  EXPECT_EQ(PathCell(Color::kBlue, kStartIndex), (Cell{1, 8}));
  EXPECT_EQ(PathCell(Color::kGreen, kStartIndex), (Cell{8, 13}));
  EXPECT_EQ(PathCell(Color::kYellow, kStartIndex), (Cell{13, 6}));
  EXPECT_EQ(PathCell(Color::kRed, kStartIndex + kSafeOffset), (Cell{2, 6}));
  // Index 51 is the last on the shared track; 52 on the next line turns inwards to column 1, the
  // first cell of the home column.
  EXPECT_EQ(PathCell(Color::kRed, kLastTrackIndex), (Cell{7, 0}));
  EXPECT_EQ(PathCell(Color::kRed, kLastTrackIndex + 1), (Cell{7, 1}));
  EXPECT_EQ(HomeCell(Color::kRed), (Cell{7, 6}));
  EXPECT_EQ(YardCell(Color::kRed, 0), (Cell{2, 2}));
  // The four corner cells lie inside the yards, so they show which colour owns which quarter of
  // the grid.
  EXPECT_EQ(DescribeCell(Cell{0, 0}).color, Color::kRed);
  EXPECT_EQ(DescribeCell(Cell{0, 14}).color, Color::kBlue);
  EXPECT_EQ(DescribeCell(Cell{14, 14}).color, Color::kGreen);
  EXPECT_EQ(DescribeCell(Cell{14, 0}).color, Color::kYellow);
}

}  // namespace
}  // namespace ludo::rules
