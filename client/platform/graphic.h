// Graphic: a drawable component with a colour and a touch flag; PointerHandler: a component that takes presses.
#pragma once

#include "client/platform/component.h"
#include "client/platform/math.h"

namespace ludo {

class Canvas;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  virtual void color(Color c) { color_ = c; }
  // Whether presses hit this graphic (the touch flag).
  bool raycastTarget() const { return raycastTarget_; }
  // A multiplier on the colour, used by controls to show pressed and disabled states.
  Color tint() const { return tint_; }
  void tint(Color t) { tint_ = t; }
  Color drawColor() const { return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a}; }
  void raycastTarget(bool on) { raycastTarget_ = on; }

  virtual void Draw(Canvas& canvas) = 0;

 protected:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  bool raycastTarget_ = true;
};

// Receives the presses that hit a graphic on its node or below it.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool AcceptsPointer() const { return true; }
  virtual void OnPointerDown(Vec2) {}
  // `inside` tells whether the release happened over the same handler.
  virtual void OnPointerUp(Vec2, bool /*inside*/) {}
  // Drags and wheel turns return whether they were used; unused ones go on to the handlers above.
  virtual bool OnDrag(Vec2 /*delta*/) { return false; }
  virtual bool OnScroll(float /*lines*/) { return false; }
};

// Receives typed text while it has the keyboard focus.
class KeyboardHandler {
 public:
  virtual ~KeyboardHandler() = default;
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnText(const char* /*utf8*/) {}
  virtual void OnBackspace() {}
  virtual void OnSubmit() {}
};

// Clips the drawing and the presses of everything below its node to the node's rectangle.
class RectMask : public Component {};

}  // namespace ludo
