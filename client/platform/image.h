// Image: a picture or a tinted shape with a colour, a fill amount and the touch flag.
#pragma once

#include "client/platform/canvas.h"
#include "client/platform/graphic.h"

namespace ludo {

// Records how an image should look, as a sprite or a shape with a radius plus fill and aspect
// settings, next to the colour, tint and touch flag kept by Graphic; the setters store values and
// draw nothing.
class Image : public Graphic {
 public:
  Image() = default;
  explicit Image(Color c, paint::Shape shape = paint::Shape::Rect, int radius = 0) : shape_(shape), radius_(radius) {
    color_ = c;
  }

  const Sprite& sprite() const { return sprite_; }
  void sprite(Sprite s) { sprite_ = std::move(s); }
  paint::Shape shape() const { return shape_; }
  int radius() const { return radius_; }
  // Leaving out the radius resets it to 0 and does not keep the earlier one.
  void shape(paint::Shape s, int radius = 0) { shape_ = s, radius_ = radius; }

  FillMethod fillMethod() const { return fillMethod_; }
  void fillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  // Clamps to 0..1: 1.4 is stored as 1 and -0.2 as 0.
  void fillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
  bool preserveAspect() const { return preserveAspect_; }
  void preserveAspect(bool on) { preserveAspect_ = on; }

  void Draw(Canvas& canvas) override;

 private:
  Sprite sprite_;
  paint::Shape shape_ = paint::Shape::Rect;
  int radius_ = 0;
  FillMethod fillMethod_ = FillMethod::None;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace ludo
