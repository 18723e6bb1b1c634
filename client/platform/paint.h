// Drawing by code into textures: anti-aliased rectangles, rounded rectangles, circles, rings, polygons and lines.
#pragma once

#include <memory>
#include <vector>

#include "client/platform/math.h"
#include "client/platform/texture.h"

namespace ludo::paint {

std::uint32_t ToArgb(Color c);

void Clear(Texture& t, Color c);
void FillRect(Texture& t, Rect r, Color c);
void FillRoundedRect(Texture& t, Rect r, float radius, Color c);
void StrokeRoundedRect(Texture& t, Rect r, float radius, float width, Color c);
void FillCircle(Texture& t, Vec2 centre, float radius, Color c);
void StrokeCircle(Texture& t, Vec2 centre, float radius, float width, Color c);
void FillPolygon(Texture& t, const std::vector<Vec2>& points, Color c);
void Line(Texture& t, Vec2 a, Vec2 b, float width, Color c);
// A five-pointed star (the safe-square mark).
void FillStar(Texture& t, Vec2 centre, float outer, float inner, Color c);
// A vertical gradient from `top` to `bottom` over the rectangle.
void VerticalGradient(Texture& t, Rect r, Color top, Color bottom);

// White shapes of a given size, made once and shared: images tint them with their colour.
enum class Shape { Rect, RoundedRect, Circle, Ring };
std::shared_ptr<Texture> ShapeTexture(Shape shape, int width, int height, int radius);

}  // namespace ludo::paint
