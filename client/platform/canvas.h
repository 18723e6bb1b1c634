// Canvas: what widgets draw through; the SDL renderer implements it for windows and offscreen pictures.
#pragma once

#include <string>

#include "client/platform/math.h"
#include "client/platform/paint.h"
#include "client/platform/texture.h"

namespace ludo {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
// Ellipsis cuts the end, EllipsisHead the start (editable fields keep the caret in view), Wrap breaks lines.
enum class TextOverflow { Ellipsis, EllipsisHead, Wrap };

struct ImageDraw {
  const Sprite* sprite = nullptr;  // null: the tinted shape
  paint::Shape shape = paint::Shape::Rect;
  int radius = 0;
  Color color{};
  Rect dst{};
  float rotation = 0;  // degrees, clockwise
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  bool preserveAspect = false;
};

struct TextDraw {
  const std::string* text = nullptr;
  int fontSize = 28;
  bool bold = false;
  Color color{};
  Rect dst{};
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  TextOverflow overflow = TextOverflow::Ellipsis;
  int minFontSize = 0;             // above 0: a text too wide shrinks down to this size before it is cut
  const void* cacheKey = nullptr;  // the widget, so its rendered text can be reused between frames
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual void DrawImage(const ImageDraw& d) = 0;
  virtual void DrawText(const TextDraw& d) = 0;
  virtual void PushClip(Rect r) = 0;
  virtual void PopClip() = 0;
};

}  // namespace ludo
