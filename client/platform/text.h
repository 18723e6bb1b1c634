// Text: a label drawn with DejaVu Sans; too long a text is cut with an ellipsis or wrapped.
#pragma once

#include <string>

#include "client/platform/canvas.h"
#include "client/platform/graphic.h"

namespace ludo {

class Text : public Graphic {
 public:
  Text() { raycastTarget_ = false; }
  explicit Text(std::string text, int fontSize = 28, Color c = {1, 1, 1, 1}, HAlign h = HAlign::Center)
      : text_(std::move(text)), fontSize_(fontSize), hAlign_(h) {
    color_ = c;
    raycastTarget_ = false;
  }

  const std::string& text() const { return text_; }
  void text(std::string t) { text_ = std::move(t); }
  int fontSize() const { return fontSize_; }
  void fontSize(int s) { fontSize_ = s; }
  bool bold() const { return bold_; }
  void bold(bool b) { bold_ = b; }
  HAlign hAlign() const { return hAlign_; }
  void hAlign(HAlign a) { hAlign_ = a; }
  VAlign vAlign() const { return vAlign_; }
  void vAlign(VAlign a) { vAlign_ = a; }
  TextOverflow overflow() const { return overflow_; }
  void overflow(TextOverflow o) { overflow_ = o; }
  // Above 0: a line too wide for its box is drawn smaller, down to this size, before it is cut.
  int minFontSize() const { return minFontSize_; }
  void minFontSize(int s) { minFontSize_ = s; }

  void Draw(Canvas& canvas) override;

 private:
  std::string text_;
  int fontSize_ = 28;
  bool bold_ = false;
  HAlign hAlign_ = HAlign::Center;
  VAlign vAlign_ = VAlign::Middle;
  TextOverflow overflow_ = TextOverflow::Ellipsis;
  int minFontSize_ = 0;
};

}  // namespace ludo
