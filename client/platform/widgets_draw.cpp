// Drawing of the basic graphics: images and texts hand their state to the canvas.
#include "client/platform/image.h"
#include "client/platform/node.h"
#include "client/platform/text.h"

namespace ludo {

// Each graphic copies its state into a draw record, takes its placement from its node and passes
// the record to the canvas.
void Image::Draw(Canvas& canvas) {
  ImageDraw d;
  d.sprite = sprite_ ? &sprite_ : nullptr;
  d.shape = shape_;
  d.radius = radius_;
  d.color = drawColor();
  d.dst = node()->worldRect();
  d.rotation = node()->eulerAngles().z;
  d.fill = fillMethod_;
  d.fillAmount = fillAmount_;
  d.preserveAspect = preserveAspect_;
  canvas.DrawImage(d);
}

void Text::Draw(Canvas& canvas) {
  if (text_.empty()) return;
  TextDraw d;
  d.text = &text_;
  Vec3 scale = node()->lossyScale();
  // Adding 0.5 rounds to the nearest pixel size: 25 at scale 1.5 is 37.5 and becomes 38.
  d.fontSize = static_cast<int>(fontSize_ * scale.y + 0.5f);
  d.bold = bold_;
  d.color = drawColor();
  d.dst = node()->worldRect();
  d.hAlign = hAlign_;
  d.vAlign = vAlign_;
  d.overflow = overflow_;
  // Scaled like the font size so the two stay comparable; 0 stays 0, which keeps shrinking off.
  d.minFontSize = minFontSize_ > 0 ? static_cast<int>(minFontSize_ * scale.y + 0.5f) : 0;
  d.cacheKey = this;
  canvas.DrawText(d);
}

}  // namespace ludo
