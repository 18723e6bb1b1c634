// Drawing of the lobby's icons on a 128-pixel grid with the paint primitives; each texture is made once.
#include "client/scenes/lobby_icons.h"

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "client/platform/paint.h"
#include "client/scenes/ui_kit.h"

namespace ludo::lobby_icons {
namespace {

// Each icon function draws into a square texture the first time it is called, keeps the sprite in
// a local static and returns that one from then on. Drawn supplies the transparent texture and the
// icon's lambda paints on it in order, so later shapes cover earlier ones. The coordinates below
// are plain numbers on this grid: changing the size alone would not scale the drawings.
constexpr int kSize = 128;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kSlash = ui::colors::kRed;

using Painter = std::function<void(Texture&)>;

// The clear comes before the painter so that whatever the icon leaves untouched stays transparent.
Sprite Drawn(const Painter& paint) {
  auto texture = std::make_shared<Texture>(kSize, kSize);
  paint::Clear(*texture, Color{0, 0, 0, 0});
  paint(*texture);
  return Sprite::Whole(std::move(texture));
}

// An arc of a circle as short line pieces; angles in degrees, 0 to the right, growing clockwise (y down).
void Arc(Texture& t, Vec2 centre, float radius, float from, float to, float width, Color c) {
  // The count is fixed whatever the angle: a quarter circle gets steps of about 1.4 degrees, a
  // span of 290 about 4.5.
  constexpr int kPieces = 64;
  auto at = [&](float degrees) {
    const float r = degrees * std::numbers::pi_v<float> / 180;
    return Vec2{centre.x + radius * std::cos(r), centre.y + radius * std::sin(r)};
  };
  // Each piece starts where the one before it ended, so the arc has no gaps, and the last one ends
  // exactly at `to`. Angles below 0 or above 360 work too, which lets an arc cross the 0
  // direction.
  for (int i = 0; i < kPieces; ++i)
    paint::Line(t, at(from + (to - from) * i / kPieces), at(from + (to - from) * (i + 1) / kPieces), width, c);
}

// Call it last in a painter, or the icon would cover the slash.
void OffSlash(Texture& t) { paint::Line(t, {22, 22}, {106, 106}, 12, kSlash); }

void MusicNote(Texture& t) {
  paint::FillCircle(t, {40, 94}, 16, kWhite);
  paint::FillCircle(t, {94, 84}, 16, kWhite);
  // Each stem overlaps the right side of its note head, and the beam spans their outer edges, from
  // 54 - 4 = 50 to 108 + 4 = 112.
  paint::Line(t, {54, 94}, {54, 30}, 8, kWhite);
  paint::Line(t, {108, 84}, {108, 20}, 8, kWhite);
  paint::FillPolygon(t, {{50, 26}, {112, 14}, {112, 34}, {50, 46}}, kWhite);
}

void SpeakerBody(Texture& t) {
  paint::FillRoundedRect(t, {18, 46, 26, 36}, 4, kWhite);
  // The cone starts at 40, inside the box that ends at 44, so no seam shows between them.
  paint::FillPolygon(t, {{40, 48}, {72, 22}, {72, 106}, {40, 80}}, kWhite);
}

}  // namespace

Sprite Coin() {
  static const Sprite s = Drawn([](Texture& t) {
    paint::FillCircle(t, {64, 64}, 60, Color::Rgb(0xC98A12));
    paint::FillCircle(t, {64, 64}, 52, ui::colors::kGold);
    paint::StrokeCircle(t, {64, 64}, 40, 5, Color::Rgb(0xE0A020));
    paint::FillStar(t, {64, 66}, 26, 11, Color::Rgb(0xFFF3C4));
  });
  return s;
}

Sprite Gift() {
  static const Sprite s = Drawn([](Texture& t) {
    paint::FillRoundedRect(t, {16, 54, 96, 66}, 10, ui::colors::kRed);
    paint::FillRoundedRect(t, {8, 38, 112, 26}, 8, Color::Rgb(0xFF5A52));
    // Painted after the box and the lid so that the ribbon crosses both; 54 + 20 / 2 = 64 puts it
    // in the middle.
    paint::FillRect(t, {54, 38, 20, 82}, ui::colors::kGold);
    paint::FillCircle(t, {46, 28}, 15, ui::colors::kGold);
    paint::FillCircle(t, {82, 28}, 15, ui::colors::kGold);
    paint::FillCircle(t, {64, 36}, 9, Color::Rgb(0xC98A12));
  });
  return s;
}

Sprite Trophy() {
  static const Sprite s = Drawn([](Texture& t) {
    const Color gold = ui::colors::kGold, dark = Color::Rgb(0xC98A12);
    // The handles are the left and right halves of two circles, drawn first so that the cup covers
    // their inner ends.
    Arc(t, {30, 44}, 18, 90, 270, 9, gold);
    Arc(t, {98, 44}, 18, -90, 90, 9, gold);
    paint::FillPolygon(t, {{26, 18}, {102, 18}, {94, 62}, {76, 82}, {52, 82}, {34, 62}}, gold);
    paint::FillRect(t, {56, 80, 16, 18}, dark);
    paint::FillRoundedRect(t, {36, 96, 56, 20}, 6, gold);
    paint::FillStar(t, {64, 44}, 16, 7, Color::Rgb(0xFFF3C4));
  });
  return s;
}

Sprite Podium() {
  static const Sprite s = Drawn([](Texture& t) {
    // All three steps stand on y = 120: 64 + 56, 36 + 84 and 78 + 42. Keep that sum when changing
    // a height.
    paint::FillRoundedRect(t, {8, 64, 36, 56}, 6, kWhite);
    paint::FillRoundedRect(t, {46, 36, 36, 84}, 6, kWhite);
    paint::FillRoundedRect(t, {84, 78, 36, 42}, 6, kWhite);
    paint::FillStar(t, {64, 16}, 15, 6, kWhite);
  });
  return s;
}

Sprite Tokens() {
  static const Sprite s = Drawn([](Texture& t) {
    const Color colours[] = {ui::colors::kRed, ui::colors::kBlue, ui::colors::kGreenToken, ui::colors::kYellow};
    const Vec2 centres[] = {{38, 38}, {90, 38}, {38, 90}, {90, 90}};
    for (int i = 0; i < 4; ++i) {
      // The white disc is 5 wider in radius than the coloured one and shows as a rim. Centres 52
      // apart leave 2 pixels between neighbouring rims.
      paint::FillCircle(t, centres[i], 25, kWhite);
      paint::FillCircle(t, centres[i], 20, colours[i]);
      paint::FillCircle(t, {centres[i].x - 6, centres[i].y - 7}, 6, Color{1, 1, 1, 0.45f});
    }
  });
  return s;
}

Sprite Avatar() {
  static const Sprite s = Drawn([](Texture& t) {
    paint::FillCircle(t, {64, 64}, 64, ui::colors::kPanelEdge);
    paint::FillCircle(t, {64, 50}, 24, ui::colors::kMuted);
    // The shoulders reach down to 82 + 60 = 142, past the 128 grid, so the texture's edge cuts
    // them off.
    paint::FillRoundedRect(t, {26, 82, 76, 60}, 30, ui::colors::kMuted);
  });
  return s;
}

Sprite Music(bool on) {
  // Both forms are drawn on the first call, whichever one is asked for.
  static const Sprite onSprite = Drawn(MusicNote);
  static const Sprite offSprite = Drawn([](Texture& t) {
    MusicNote(t);
    OffSlash(t);
  });
  return on ? onSprite : offSprite;
}

Sprite Speaker(bool on) {
  static const Sprite onSprite = Drawn([](Texture& t) {
    SpeakerBody(t);
    // Two sound waves around the cone's mouth, each 45 degrees up and down from straight right.
    Arc(t, {72, 64}, 22, -45, 45, 7, kWhite);
    Arc(t, {72, 64}, 40, -45, 45, 7, kWhite);
  });
  static const Sprite offSprite = Drawn([](Texture& t) {
    SpeakerBody(t);
    // A cross takes the place of the waves in the muted form.
    paint::Line(t, {86, 48}, {114, 80}, 8, kWhite);
    paint::Line(t, {114, 48}, {86, 80}, 8, kWhite);
    OffSlash(t);
  });
  return on ? onSprite : offSprite;
}

Sprite Globe() {
  static const Sprite s = Drawn([](Texture& t) {
    paint::StrokeCircle(t, {64, 64}, 52, 8, kWhite);
    paint::Line(t, {64, 12}, {64, 116}, 6, kWhite);
    paint::Line(t, {14, 64}, {114, 64}, 6, kWhite);
    // The meridians are arcs of larger circles centred outside the middle: this one bulges left to
    // 118 - 72 = 46 and ends near the poles, at about (66, 114) below. The next mirrors it to 10 +
    // 72 = 82.
    Arc(t, {118, 64}, 72, 136, 224, 6, kWhite);
    Arc(t, {10, 64}, 72, -44, 44, 6, kWhite);
    paint::Line(t, {26, 36}, {102, 36}, 5, kWhite);
    paint::Line(t, {26, 92}, {102, 92}, 5, kWhite);
  });
  return s;
}

Sprite Lock() {
  static const Sprite s = Drawn([](Texture& t) {
    // From 180 to 360 the arc runs over the top and ends at (38, 54) and (90, 54); the two short
    // lines carry it down into the body, which starts at 60.
    Arc(t, {64, 54}, 26, 180, 360, 11, kWhite);
    paint::Line(t, {38, 54}, {38, 62}, 11, kWhite);
    paint::Line(t, {90, 54}, {90, 62}, 11, kWhite);
    paint::FillRoundedRect(t, {24, 60, 80, 58}, 12, kWhite);
    // The keyhole is black, so it stays dark when the image colour tints the white body.
    paint::FillCircle(t, {64, 84}, 9, Color{0, 0, 0, 0.55f});
    paint::Line(t, {64, 88}, {64, 104}, 6, Color{0, 0, 0, 0.55f});
  });
  return s;
}

Sprite Star() {
  static const Sprite s = Drawn([](Texture& t) { paint::FillStar(t, {64, 68}, 58, 24, kWhite); });
  return s;
}

Sprite Share() {
  static const Sprite s = Drawn([](Texture& t) {
    // Three nodes joined from one to the two others: the usual sign for sharing.
    paint::Line(t, {36, 64}, {92, 30}, 9, kWhite);
    paint::Line(t, {36, 64}, {92, 98}, 9, kWhite);
    // The discs come after the lines and cover their ends.
    for (Vec2 node : {Vec2{36, 64}, Vec2{92, 30}, Vec2{92, 98}}) paint::FillCircle(t, node, 18, kWhite);
  });
  return s;
}

Sprite Power() {
  static const Sprite s = Drawn([](Texture& t) {
    // The arc sweeps 290 degrees and leaves a gap of 70, from 235 to 305, centred on the top where
    // the bar passes through.
    Arc(t, {64, 68}, 42, -55, 235, 11, kWhite);
    paint::Line(t, {64, 14}, {64, 62}, 11, kWhite);
  });
  return s;
}

Sprite Logout() {
  static const Sprite s = Drawn([](Texture& t) {
    // A door open on the right, and the arrow leaving through it.
    paint::Line(t, {18, 14}, {18, 114}, 9, kWhite);
    paint::Line(t, {14, 14}, {76, 14}, 9, kWhite);
    paint::Line(t, {14, 114}, {76, 114}, 9, kWhite);
    // The right side is two short pieces, leaving the span from 42 to 86 open for the arrow at y =
    // 64.
    paint::Line(t, {76, 10}, {76, 42}, 9, kWhite);
    paint::Line(t, {76, 86}, {76, 118}, 9, kWhite);
    paint::Line(t, {44, 64}, {100, 64}, 10, kWhite);
    paint::FillPolygon(t, {{94, 42}, {120, 64}, {94, 86}}, kWhite);
  });
  return s;
}

Sprite Person() {
  static const Sprite s = Drawn([](Texture& t) {
    paint::FillCircle(t, {64, 40}, 24, kWhite);
    paint::FillRoundedRect(t, {22, 72, 84, 56}, 28, kWhite);
  });
  return s;
}

Sprite Help() {
  static const Sprite s = Drawn([](Texture& t) {
    paint::StrokeCircle(t, {64, 64}, 54, 9, kWhite);
    // The question mark: a hook, its stem and the dot.
    Arc(t, {64, 50}, 17, 200, 400, 10, kWhite);
    // The hook ends at 400, that is 40 degrees: 64 + 17 cos 40 is about 77 and 50 + 17 sin 40
    // about 61, where this line picks it up.
    paint::Line(t, {77, 61}, {64, 72}, 10, kWhite);
    paint::Line(t, {64, 71}, {64, 82}, 10, kWhite);
    paint::FillCircle(t, {64, 98}, 7, kWhite);
  });
  return s;
}

Sprite NoSignal() {
  static const Sprite s = Drawn([](Texture& t) {
    // Each arc spans 45 degrees to either side of straight up, with the radii 24 apart.
    for (float r : {24.f, 48.f, 72.f}) Arc(t, {64, 112}, r, 225, 315, 10, kWhite);
    paint::FillCircle(t, {64, 108}, 9, kWhite);
    OffSlash(t);
  });
  return s;
}

}  // namespace ludo::lobby_icons
