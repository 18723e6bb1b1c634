// Pictures of the board drawn by code with paint.h, from the rules' geometry; each is drawn once and shared.
#include "client/board/board_art.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "client/board/board_colors.h"
#include "client/common/palette.h"
#include "client/platform/paint.h"
#include "rules/board.h"

namespace ludo::board_art {
namespace {

using ui::colors::kGold;  // the app's palette

// Paints the board, tokens, dice and result pictures into textures. Each public picture function
// passes Cached a key of picture kind, variant and pixel size together with a drawing lambda,
// which runs only when that key is new. Anything that changes the drawing therefore has to be part
// of the key, or a stale picture comes back. Nearly all lengths are fractions of one size, the
// cell c or the picture width s, and later shapes cover earlier ones, so the order of the paint
// calls is part of the design.
constexpr Color kBoardWhite = Color::Rgb(0xF7F8FC);
constexpr Color kGridLine = Color::Rgb(0xC9D0E0);
constexpr Color kStarGrey = Color::Rgb(0xA3ACC2);
constexpr Color kPip = Color::Rgb(0x1B2450);
constexpr Color kShadow{0, 0, 0, 0.28f};
constexpr Color kTokenRim = Color::Rgb(0x0E1330);

using Key = std::tuple<int, int, int>;  // what, variant, pixels

// Draws a picture the first time it is asked for and hands out the same texture afterwards.
template <class Draw>
Sprite Cached(Key key, int w, int h, Draw&& draw) {
  // The static belongs to one instantiation of the template, so each calling lambda has its own
  // map. Entries are not removed: every new pixel size adds a texture that stays until the program
  // ends.
  static std::map<Key, std::shared_ptr<Texture>> cache;
  auto& slot = cache[key];
  if (!slot) {
    slot = std::make_shared<Texture>(w, h);
    // Starts fully transparent, so whatever the shapes leave uncovered, such as rounded corners,
    // lets the screen behind show through.
    paint::Clear(*slot, {0, 0, 0, 0});
    draw(*slot);
  }
  return Sprite::Whole(slot);
}

// Columns give x and rows give y. The inset is taken off both sides, hence twice from the size:
// row 6, column 1 with c = 48 and inset 1 gives x 49, y 289 and a side of 46.
Rect CellRect(rules::Cell cell, float c, float inset = 0) {
  return {cell.col * c + inset, cell.row * c + inset, c - 2 * inset, c - 2 * inset};
}
Vec2 CellCentre(rules::Cell cell, float c) { return {(cell.col + 0.5f) * c, (cell.row + 0.5f) * c}; }

// A track or home-column square: a thin grid line around the fill.
void Square(Texture& t, rules::Cell cell, float c, Color fill, Color line) {
  // The full cell is painted in the line colour and then covered by a smaller fill, which leaves
  // the border. At c = 48 it is 1.2 pixels wide; below 40 pixels a cell it stays at 1.
  paint::FillRect(t, CellRect(cell, c), line);
  paint::FillRect(t, CellRect(cell, c, std::max(1.f, c / 40)), fill);
}

void Yard(Texture& t, TokenColor color, float c) {
  const rules::Color rc = ToRules(color);
  // The yard's corner cell is the one of its four spot cells farthest from the centre; the yard is
  // the 6 x 6 block whose centre lies 1.5 cells beyond the spots' middle.
  Vec2 spots{0, 0};
  // Averages the four spot centres; the weight 0.25 is right only while a seat has four tokens.
  for (int token = 0; token < rules::kTokensPerSeat; ++token)
    spots = spots + CellCentre(rules::YardCell(rc, token), c) * 0.25f;
  // Reaches three cells each way from that average: a middle at (3c, 3c) gives a block from 0 to
  // 6c.
  const Rect yard{spots.x - 3 * c, spots.y - 3 * c, 6 * c, 6 * c};
  const Color fill = SeatColor(color);
  // The darker slab shows around the fill painted next: 1 pixel at the top, 2 at the sides and 4
  // at the bottom, which gives a raised look. These offsets are plain pixels and do not grow with
  // c.
  paint::FillRoundedRect(t, {yard.x + 2, yard.y + 2, yard.w - 4, yard.h - 4}, c * 0.45f, Darker(fill, 0.18f));
  paint::FillRoundedRect(t, {yard.x + 4, yard.y + 3, yard.w - 8, yard.h - 9}, c * 0.4f, fill);
  const Rect inner{yard.x + 0.85f * c, yard.y + 0.85f * c, 4.3f * c, 4.3f * c};
  paint::FillRoundedRect(t, {inner.x, inner.y + 3, inner.w, inner.h}, c * 0.35f, Darker(fill, 0.25f));
  paint::FillRoundedRect(t, inner, c * 0.35f, kBoardWhite);
  for (int token = 0; token < rules::kTokensPerSeat; ++token) {
    // Pushes each spot outwards to 2.5 times its distance from the middle. A cell centre 0.5c away
    // along an axis lands at 1.25c, and with the radius of 0.66c it ends at 1.91c, inside the
    // white square's half width of 2.15c.
    const Vec2 spot = spots + (CellCentre(rules::YardCell(rc, token), c) - spots) * 2.5f;
    paint::FillCircle(t, {spot.x, spot.y + 2}, c * 0.66f, Lighter(fill, 0.35f));
    paint::FillCircle(t, spot, c * 0.66f, Lighter(fill, 0.72f));
    paint::StrokeCircle(t, spot, c * 0.66f, std::max(2.f, c / 16), fill);
  }
}

// The arrow on the last track square of a colour, pointing into its home column.
void EntryArrow(Texture& t, TokenColor color, float c) {
  const rules::Color rc = ToRules(color);
  const rules::Cell from = rules::PathCell(rc, rules::kLastTrackIndex);
  const rules::Cell to = rules::PathCell(rc, rules::kLastTrackIndex + 1);
  const Vec2 o = CellCentre(from, c);
  // The step between two neighbouring path cells gives the direction, so the arrow turns with the
  // colour's path and needs no case for each side.
  const Vec2 d{static_cast<float>(to.col - from.col), static_cast<float>(to.row - from.row)};
  const Vec2 n{-d.y, d.x};
  const float s = c * 0.3f;
  // Tip, one tail, notch, other tail. At c = 48, s is 14.4: the tip lies 14.4 pixels ahead, the
  // tails as far behind and to each side, and the notch 6.48 behind.
  paint::FillPolygon(t, {o + d * s, o - d * s + n * s, o - d * (s * 0.45f), o - d * s - n * s}, SeatColor(color));
}

void Centre(Texture& t, float c) {
  const Vec2 mid{7.5f * c, 7.5f * c};
  for (int i = 0; i < rules::kColorCount; ++i) {
    // The home cell sits in the middle of one side of the centre's 3 x 3; the triangle spans that side.
    const Vec2 home = CellCentre(rules::HomeCell(rules::ColorAt(i)), c);
    // The home cell's centre is one cell away from the middle, so dividing by c leaves length 1.
    // For a home centre at (6.5c, 7.5c) this is (-1, 0), the edge below is (6c, 7.5c) and the
    // triangle's base runs from (6c, 6c) to (6c, 9c).
    const Vec2 out = (home - mid) * (1.f / c);  // a unit step towards the side
    const Vec2 side{-out.y, out.x};
    const Vec2 edge = mid + out * (1.5f * c);
    paint::FillPolygon(t, {edge + side * (1.5f * c), edge - side * (1.5f * c), mid}, SeatColor(TokenColorAt(i)));
  }
  // White lines over the seams between the triangles; the disc and star painted afterwards hide
  // the point where they meet.
  for (const Vec2 corner : {Vec2{6 * c, 6 * c}, Vec2{9 * c, 6 * c}, Vec2{9 * c, 9 * c}, Vec2{6 * c, 9 * c}})
    paint::Line(t, corner, mid, std::max(2.f, c / 16), kBoardWhite);
  paint::FillCircle(t, mid, c * 0.5f, kBoardWhite);
  paint::FillStar(t, mid, c * 0.4f, c * 0.18f, kGold);
}

void DrawBoard(Texture& t, float c) {
  const float size = 15 * c;
  paint::FillRoundedRect(t, {0, 0, size, size}, c * 0.3f, kBoardWhite);
  for (int row = 0; row < rules::kGridSize; ++row) {
    for (int col = 0; col < rules::kGridSize; ++col) {
      // The row comes first in a Cell. The casts are needed because braces do not accept a
      // narrowing conversion from int.
      const rules::Cell cell{static_cast<std::int8_t>(row), static_cast<std::int8_t>(col)};
      const rules::CellInfo info = rules::DescribeCell(cell);
      // Worked out for every cell, but used only for start squares and home columns.
      const Color own = SeatColor(FromRules(info.color));
      switch (info.kind) {
        case rules::CellKind::kTrack: Square(t, cell, c, kBoardWhite, kGridLine); break;
        case rules::CellKind::kSafe:
          Square(t, cell, c, kBoardWhite, kGridLine);
          paint::FillStar(t, CellCentre(cell, c), c * 0.36f, c * 0.16f, kStarGrey);
          break;
        case rules::CellKind::kStart:
          Square(t, cell, c, own, Darker(own, 0.2f));
          paint::FillStar(t, CellCentre(cell, c), c * 0.38f, c * 0.17f, kBoardWhite);
          break;
        case rules::CellKind::kHomeColumn: Square(t, cell, c, own, Darker(own, 0.2f)); break;
        default: break;  // yards and the centre are drawn as wholes below
      }
    }
  }
  // Comes after the grid loop because the arrows lie on track squares that the loop would
  // otherwise paint over.
  for (int i = 0; i < rules::kColorCount; ++i) {
    Yard(t, TokenColorAt(i), c);
    EntryArrow(t, TokenColorAt(i), c);
  }
  Centre(t, c);
}

void DrawToken(Texture& t, Color fill, float s) {
  const Vec2 o{s / 2, s / 2};
  // The shadow just touches the picture's lower edge: at s = 100 its centre is at y 51.5 and its
  // radius 48.5, which ends at 100. A larger offset or radius would be cut off.
  paint::FillCircle(t, {o.x, o.y + s * 0.015f}, s * 0.485f, kShadow);
  // A broad dark rim around a white ring: the token stands out from white squares and from squares
  // of every colour, its own included (start square, home column, home triangle), at any size.
  paint::FillCircle(t, o, kTokenEdge * s, kTokenRim);
  paint::FillCircle(t, o, s * 0.36f, Color::Rgb(0xFFFFFF));
  paint::FillCircle(t, o, s * 0.305f, Darker(fill, 0.22f));
  // Sits slightly higher than the darker disc beneath it, so more of that disc shows at the
  // bottom, like a shaded edge.
  paint::FillCircle(t, {o.x, o.y - s * 0.015f}, s * 0.285f, fill);
  paint::StrokeCircle(t, o, s * 0.17f, s * 0.04f, Darker(fill, 0.25f));
  paint::FillCircle(t, {o.x, o.y - s * 0.01f}, s * 0.1f, Lighter(fill, 0.25f));
  paint::FillCircle(t, {o.x - s * 0.1f, o.y - s * 0.12f}, s * 0.06f, Color{1, 1, 1, 0.65f});
}

// Pip centres of a face, in thirds of the face (0, 1, 2 along each axis).
std::vector<Vec2> Pips(int number) {
  switch (number) {
    case 1: return {{1, 1}};
    case 2: return {{0, 0}, {2, 2}};
    case 3: return {{0, 0}, {1, 1}, {2, 2}};
    case 4: return {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    case 5: return {{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}};
    // Serves six and any other number; DiceFace sends numbers outside 1 to 6 elsewhere before they
    // get here.
    default: return {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}};
  }
}

void DrawDie(Texture& t, int number, float s, Color face, Color edge, Color pip) {
  const float r = s * 0.2f;
  paint::FillRoundedRect(t, {s * 0.04f, s * 0.07f, s * 0.92f, s * 0.9f}, r, kShadow);
  paint::FillRoundedRect(t, {s * 0.04f, s * 0.04f, s * 0.92f, s * 0.9f}, r, edge);
  // The face ends at 0.87s and the edge colour beneath it at 0.94s, so a strip 0.07s high shows as
  // the die's thickness.
  paint::FillRoundedRect(t, {s * 0.04f, s * 0.03f, s * 0.92f, s * 0.84f}, r, face);
  // Spreads the grid positions 0, 1 and 2 over the face: at s = 100 the columns are at 25, 50 and
  // 75 and the rows at 22, 47 and 72.
  const float step = s * 0.25f, left = s * 0.25f, top = s * 0.22f;
  for (Vec2 p : Pips(number)) {
    const Vec2 centre{left + p.x * step, top + p.y * step};
    paint::FillCircle(t, {centre.x, centre.y + s * 0.012f}, s * 0.075f, Color{0, 0, 0, 0.18f});
    // A single pip is red whatever pip colour was passed in.
    paint::FillCircle(t, centre, s * 0.07f, number == 1 ? Color::Rgb(0xE53935) : pip);
  }
}

}  // namespace

Sprite Board(int cellPixels) {
  const int size = 15 * cellPixels;
  // Capturing by reference is fine here, as Cached runs the lambda before it returns and does not
  // keep it.
  return Cached({0, 0, cellPixels}, size, size, [&](Texture& t) { DrawBoard(t, static_cast<float>(cellPixels)); });
}

Sprite Token(TokenColor color, int pixels) {
  // The colour is the key's variant, so each seat colour has its own texture at each size.
  return Cached({1, static_cast<int>(color), pixels}, pixels, pixels,
                [&](Texture& t) { DrawToken(t, SeatColor(color), static_cast<float>(pixels)); });
}

Sprite TokenHalo(int pixels) {
  // Only rings are painted, so the middle stays transparent and a token can show through it.
  return Cached({2, 0, pixels}, pixels, pixels, [&](Texture& t) {
    const float s = static_cast<float>(pixels);
    // Gold shows on the white squares and on the coloured ones alike.
    paint::StrokeCircle(t, {s / 2, s / 2}, s * 0.45f, s * 0.1f, Darker(kGold, 0.25f));
    paint::StrokeCircle(t, {s / 2, s / 2}, s * 0.44f, s * 0.07f, kGold);
    paint::StrokeCircle(t, {s / 2, s / 2}, s * 0.37f, s * 0.03f, Color{1, 1, 1, 0.8f});
  });
}

Sprite DiceFace(int number, int pixels) {
  if (number < 1 || number > 6) return DefaultDiceFace(pixels);
  return Cached({3, number, pixels}, pixels, pixels, [&](Texture& t) {
    DrawDie(t, number, static_cast<float>(pixels), Color::Rgb(0xFFFFFF), Color::Rgb(0xC9D0E0), kPip);
  });
}

Sprite DefaultDiceFace(int pixels) {
  return Cached({4, 0, pixels}, pixels, pixels, [&](Texture& t) {
    // The five is only decoration and stands for no roll; the gold face with white pips sets it
    // apart from a rolled five, which is white with dark pips.
    DrawDie(t, 5, static_cast<float>(pixels), kGold, Darker(kGold, 0.3f), Color::Rgb(0xFFFFFF));
  });
}

Sprite ComputerDiceFace(int pixels) {
  return Cached({7, 0, pixels}, pixels, pixels, [&](Texture& t) {
    DrawDie(t, 5, static_cast<float>(pixels), Color::Rgb(0x5C6684), Color::Rgb(0x3A4260), Color::Rgb(0xA9B1C9));
  });
}

Sprite Trophy(int pixels) {
  return Cached({5, 0, pixels}, pixels, pixels, [&](Texture& t) {
    const float s = static_cast<float>(pixels);
    const Color dark = Darker(kGold, 0.25f);
    paint::FillRoundedRect(t, {s * 0.28f, s * 0.82f, s * 0.44f, s * 0.1f}, s * 0.03f, dark);
    // The stem overlaps both neighbours: it starts at 0.58s, above the cup's lowest point at
    // 0.64s, and ends at 0.84s, inside the base that begins at 0.82s. No gap opens at small sizes.
    paint::FillRect(t, {s * 0.45f, s * 0.58f, s * 0.1f, s * 0.26f}, dark);
    paint::StrokeCircle(t, {s * 0.24f, s * 0.34f}, s * 0.12f, s * 0.05f, dark);
    paint::StrokeCircle(t, {s * 0.76f, s * 0.34f}, s * 0.12f, s * 0.05f, dark);
    // Painted after the handles, so the cup covers their inner parts and leaves only the outer
    // curves visible.
    paint::FillPolygon(t,
                       {{s * 0.22f, s * 0.14f},
                        {s * 0.78f, s * 0.14f},
                        {s * 0.7f, s * 0.5f},
                        {s * 0.5f, s * 0.64f},
                        {s * 0.3f, s * 0.5f}},
                       kGold);
    paint::FillStar(t, {s * 0.5f, s * 0.34f}, s * 0.12f, s * 0.055f, Color::Rgb(0xFFFFFF));
  });
}

Sprite Medal(int pixels) {
  return Cached({6, 0, pixels}, pixels, pixels, [&](Texture& t) {
    const float s = static_cast<float>(pixels);
    paint::FillPolygon(t, {{s * 0.3f, s * 0.05f}, {s * 0.45f, s * 0.05f}, {s * 0.55f, s * 0.4f}, {s * 0.4f, s * 0.4f}},
                       Color::Rgb(0x1E88E5));
    paint::FillPolygon(t, {{s * 0.55f, s * 0.05f}, {s * 0.7f, s * 0.05f}, {s * 0.6f, s * 0.4f}, {s * 0.45f, s * 0.4f}},
                       Color::Rgb(0xE53935));
    // The disc's top is at 0.32s while the ribbons end at 0.4s, so it has to be painted after them
    // to hide their cut ends.
    paint::FillCircle(t, {s * 0.5f, s * 0.62f}, s * 0.3f, Color::Rgb(0xB0BEC5));
    paint::FillCircle(t, {s * 0.5f, s * 0.62f}, s * 0.22f, Color::Rgb(0xECEFF1));
    paint::FillStar(t, {s * 0.5f, s * 0.62f}, s * 0.14f, s * 0.06f, Color::Rgb(0x90A4AE));
  });
}

}  // namespace ludo::board_art
