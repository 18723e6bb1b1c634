// Drawing the quick chat's emoji: a yellow face with eyes and a mouth of its own.
#include "client/scenes/emoji_art.h"

#include <memory>

#include "client/platform/paint.h"

namespace ludo {

// Paints one face into a new texture on each call, so a caller that shows the same emoji often
// should keep the sprite. Positions and sizes are fractions of the side, which lets the face scale
// with `pixels`.
Sprite EmojiFace(int number, int pixels) {
  auto texture = std::make_shared<Texture>(pixels, pixels);
  Texture& t = *texture;
  const float s = static_cast<float>(pixels);
  const Color face = Color::Rgb(0xFFC83D), ink = Color::Rgb(0x3A2A10);
  paint::Clear(t, {0, 0, 0, 0});
  paint::FillCircle(t, {s / 2, s / 2}, s * 0.46f, Color::Rgb(0xE0A020));
  // The smaller disc over the darker one leaves a rim of 0.04 of the side, 4 pixels at 100.
  paint::FillCircle(t, {s / 2, s / 2}, s * 0.42f, face);
  paint::FillCircle(t, {s * 0.35f, s * 0.4f}, s * 0.06f, ink);
  paint::FillCircle(t, {s * 0.65f, s * 0.4f}, s * 0.06f, ink);
  const float w = s * 0.05f;
  switch (number) {
    case 0:  // smile
      // y grows downwards, so a middle at 0.72 below corners at 0.62 curves up into a smile; the
      // frown swaps the two heights.
      paint::Line(t, {s * 0.32f, s * 0.62f}, {s * 0.5f, s * 0.72f}, w, ink);
      paint::Line(t, {s * 0.5f, s * 0.72f}, {s * 0.68f, s * 0.62f}, w, ink);
      break;
    case 1:  // frown
      paint::Line(t, {s * 0.32f, s * 0.72f}, {s * 0.5f, s * 0.62f}, w, ink);
      paint::Line(t, {s * 0.5f, s * 0.62f}, {s * 0.68f, s * 0.72f}, w, ink);
      break;
    case 2:  // laugh
      paint::FillPolygon(t, {{s * 0.3f, s * 0.58f}, {s * 0.7f, s * 0.58f}, {s * 0.5f, s * 0.78f}}, ink);
      break;
    // Also catches numbers outside the range.
    default:  // surprise
      paint::FillCircle(t, {s * 0.5f, s * 0.68f}, s * 0.08f, ink);
  }
  return Sprite::Whole(texture);
}

}  // namespace ludo
