// Software rasterisation with coverage-based anti-aliasing, blended source-over into ARGB pixels.
#include "client/platform/paint.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace ludo::paint {
namespace {

void Blend(Texture& t, int x, int y, Color c, float coverage) {
  // Pixels outside the texture are dropped here, so callers may pass coordinates beyond its edges.
  if (x < 0 || y < 0 || x >= t.width() || y >= t.height() || coverage <= 0) return;
  float a = std::clamp(c.a * coverage, 0.f, 1.f);
  std::uint32_t dst = t.Pixel(x, y);
  float da = ((dst >> 24) & 0xFF) / 255.f, dr = ((dst >> 16) & 0xFF) / 255.f, dg = ((dst >> 8) & 0xFF) / 255.f,
        db = (dst & 0xFF) / 255.f;
  // Source-over on colours not premultiplied by alpha, hence the division by the resulting alpha
  // in mix and its guard for zero. Half-transparent red over opaque blue gives alpha 1 with red
  // 0.5 and blue 0.5.
  float oa = a + da * (1 - a);
  auto mix = [&](float s, float d) { return oa <= 0 ? 0.f : (s * a + d * da * (1 - a)) / oa; };
  t.SetPixel(x, y, ToArgb({mix(c.r, dr), mix(c.g, dg), mix(c.b, db), oa}));
}

// Calls `coverage(px, py)` for every pixel of the bounding box and blends the colour by the result.
template <class F>
void Cover(Texture& t, Rect box, Color c, F&& coverage) {
  // The box grows by a pixel on each side to include the soft edge, then is cut to the texture. A
  // box from 10.2 to 15.2 visits pixels 9 to 16.
  int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1),
      y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1);
  int x1 = std::min(t.width(), static_cast<int>(std::ceil(box.x + box.w)) + 1);
  int y1 = std::min(t.height(), static_cast<int>(std::ceil(box.y + box.h)) + 1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) Blend(t, x, y, c, coverage(x + 0.5f, y + 0.5f));
  t.Touch();
}

float RoundedRectDistance(Rect r, float radius, float px, float py) {
  float hw = r.w / 2, hh = r.h / 2;
  // Corners cannot be rounder than half the shorter side.
  radius = std::min({radius, hw, hh});
  // Signed distance to the outline, negative inside. qx and qy measure how far the point lies
  // beyond the rectangle left after shrinking by the radius. For a 100 x 40 rectangle at the
  // origin with radius 10, the point (50, 0) gives qx -40 and qy 10, so 10 + 0 - 10 = 0: exactly
  // on the edge.
  float qx = std::fabs(px - (r.x + hw)) - (hw - radius), qy = std::fabs(py - (r.y + hh)) - (hh - radius);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Turns a distance into a ramp one pixel wide: full coverage at -0.5, half at 0, none at 0.5.
float Edge(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

bool InsidePolygon(const std::vector<Vec2>& pts, float x, float y) {
  bool inside = false;
  // Even-odd test: each edge crossed to the right of the point flips the result. j trails i and
  // starts at the last point, which closes the outline. Horizontal edges fail the first condition,
  // so the division never sees a zero height.
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
    if (((pts[i].y > y) != (pts[j].y > y)) &&
        (x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
      inside = !inside;
  return inside;
}

}  // namespace

std::uint32_t ToArgb(Color c) {
  return (std::uint32_t{Color::To8(c.a)} << 24) | (std::uint32_t{Color::To8(c.r)} << 16) |
         (std::uint32_t{Color::To8(c.g)} << 8) | Color::To8(c.b);
}

void Clear(Texture& t, Color c) {
  std::fill(t.pixels(), t.pixels() + static_cast<std::size_t>(t.width()) * t.height(), ToArgb(c));
  t.Touch();
}

void FillRect(Texture& t, Rect r, Color c) {
  Cover(t, r, c, [&](float px, float py) {
    // Overlap of the pixel's unit square with the rectangle on one axis. With a left edge at
    // 10.25, pixel 10 gets 11 - 10.25 = 0.75.
    float cx = std::clamp(std::min(px + 0.5f, r.x + r.w) - std::max(px - 0.5f, r.x), 0.f, 1.f);
    float cy = std::clamp(std::min(py + 0.5f, r.y + r.h) - std::max(py - 0.5f, r.y), 0.f, 1.f);
    return cx * cy;
  });
}

void FillRoundedRect(Texture& t, Rect r, float radius, Color c) {
  Cover(t, r, c, [&](float px, float py) { return Edge(RoundedRectDistance(r, radius, px, py)); });
}

void StrokeRoundedRect(Texture& t, Rect r, float radius, float width, Color c) {
  Cover(t, r, c, [&](float px, float py) {
    // The stroke lies inside the outline, from distance -width to 0. At width 4, a distance of -2
    // is the middle of the band and fully covered, while 0 gives half coverage.
    return Edge(std::fabs(RoundedRectDistance(r, radius, px, py) + width / 2) - width / 2);
  });
}

void FillCircle(Texture& t, Vec2 o, float radius, Color c) {
  Rect box{o.x - radius, o.y - radius, radius * 2, radius * 2};
  Cover(t, box, c, [&](float px, float py) { return Edge(std::hypot(px - o.x, py - o.y) - radius); });
}

void StrokeCircle(Texture& t, Vec2 o, float radius, float width, Color c) {
  // Here the stroke is centred on the radius and reaches width / 2 to either side, so this box
  // leaves room to spare.
  Rect box{o.x - radius - width, o.y - radius - width, (radius + width) * 2, (radius + width) * 2};
  Cover(t, box, c,
        [&](float px, float py) { return Edge(std::fabs(std::hypot(px - o.x, py - o.y) - radius) - width / 2); });
}

void FillPolygon(Texture& t, const std::vector<Vec2>& pts, Color c) {
  if (pts.size() < 3) return;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (auto p : pts)
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  Cover(t, {minX, minY, maxX - minX, maxY - minY}, c, [&](float px, float py) {
    int inside = 0;  // 4 x 4 supersampling
    for (int sy = 0; sy < 4; ++sy)
      for (int sx = 0; sx < 4; ++sx) inside += InsidePolygon(pts, px - 0.375f + sx * 0.25f, py - 0.375f + sy * 0.25f);
    // Each sample adds a sixteenth, so 8 hits give a coverage of 0.5.
    return inside / 16.f;
  });
}

void Line(Texture& t, Vec2 a, Vec2 b, float width, Color c) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // A segment without length has no direction, and len is a divisor below.
  if (len2 <= 0) return;
  const float half = width / 2;
  Rect box{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::fabs(dx) + width, std::fabs(dy) + width};
  // Coverage from the distance to the segment, with flat ends: one square root a pixel, no supersampling.
  const float len = std::sqrt(len2);
  Cover(t, box, c, [&](float px, float py) {
    // along is the position measured from a in the direction of b, across the distance from the
    // line's axis, both in pixels.
    float along = ((px - a.x) * dx + (py - a.y) * dy) / len;
    float across = std::fabs((px - a.x) * dy - (py - a.y) * dx) / len;
    float outside = std::max(across - half, std::max(-along, along - len));
    return Edge(outside);
  });
}

void FillStar(Texture& t, Vec2 o, float outer, float inner, Color c) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    // Starts straight up, as y grows downwards, and advances 36 degrees a step, alternating outer
    // tips and inner notches.
    float angle = static_cast<float>(-M_PI / 2 + i * M_PI / 5);
    float radius = (i % 2 == 0) ? outer : inner;
    pts.push_back({o.x + radius * std::cos(angle), o.y + radius * std::sin(angle)});
  }
  FillPolygon(t, pts, c);
}

void VerticalGradient(Texture& t, Rect r, Color top, Color bottom) {
  int y0 = std::max(0, static_cast<int>(r.y)), y1 = std::min(t.height(), static_cast<int>(r.y + r.h));
  int x0 = std::max(0, static_cast<int>(r.x)), x1 = std::min(t.width(), static_cast<int>(r.x + r.w));
  for (int y = y0; y < y1; ++y) {
    // Dividing by the height minus one lets the last row reach the bottom colour: five rows
    // starting at a whole y get 0, 0.25, 0.5, 0.75 and 1. A height of 1 or less would divide by
    // zero or turn negative, so it uses the top colour.
    float k = r.h <= 1 ? 0 : (y - r.y) / (r.h - 1);
    Color c = top + (bottom - top) * k;
    for (int x = x0; x < x1; ++x) Blend(t, x, y, c, 1);
  }
  t.Touch();
}

namespace {
// Shape masks start transparent, so white with the coverage as alpha can be written without blending.
template <class F>
void WhiteMask(Texture& t, F&& coverage) {
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      t.SetPixel(x, y, (std::uint32_t{Color::To8(coverage(x + 0.5f, y + 0.5f))} << 24) | 0xFFFFFFu);
  t.Touch();
}
}  // namespace

std::shared_ptr<Texture> ShapeTexture(Shape shape, int width, int height, int radius) {
  // Equal requests share one texture while it stays cached, so drawing into a returned texture
  // changes it for its other holders too.
  static std::map<std::tuple<int, int, int, int>, std::shared_ptr<Texture>> cache;
  // Sizes are raised to at least 1 before the key is built, so 0 and 1 share an entry.
  width = std::max(1, width);
  height = std::max(1, height);
  auto key = std::make_tuple(static_cast<int>(shape), width, height, radius);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  auto t = std::make_shared<Texture>(width, height);
  const Rect all{0, 0, static_cast<float>(width), static_cast<float>(height)};
  const Vec2 centre{width / 2.f, height / 2.f};
  const float r = std::min(width, height) / 2.f;
  switch (shape) {
    case Shape::Rect: Clear(*t, {1, 1, 1, 1}); break;
    case Shape::RoundedRect:
      WhiteMask(*t,
                [&](float px, float py) { return Edge(RoundedRectDistance(all, static_cast<float>(radius), px, py)); });
      break;
    case Shape::Circle:
      WhiteMask(*t, [&](float px, float py) { return Edge(std::hypot(px - centre.x, py - centre.y) - r); });
      break;
    case Shape::Ring: {
      // For a ring, radius is the thickness of the band. The extra half pixel keeps the soft outer
      // edge within the texture: at 64 x 64 with thickness 4, mid is 29.5, the band ends at 31.5
      // and coverage reaches zero at 32.
      const float mid = r - radius / 2.f - 0.5f;
      WhiteMask(*t, [&](float px, float py) {
        return Edge(std::fabs(std::hypot(px - centre.x, py - centre.y) - mid) - radius / 2.f);
      });
      break;
    }
  }
  // Clearing comes before the insert so that the new shape stays cached. Textures still held
  // elsewhere survive, since only the cache's shared references are dropped.
  if (cache.size() > 512) cache.clear();  // shapes are cheap to redraw; keep memory bounded
  cache.emplace(key, t);
  return t;
}

}  // namespace ludo::paint
