// Vertical stacking and scrolling of list content.
#include "client/platform/layout.h"

#include <algorithm>

#include "client/platform/node.h"

namespace ludo {

void VerticalLayout::Arrange() {
  Node* n = node();
  float y = paddingTop;
  int shown = 0;
  for (auto& child : n->children()) {
    if (!child->activeSelf()) continue;
    if (shown++ > 0) y += spacing;
    Vec3 p = child->localPosition();
    child->localPosition({p.x, 0, p.z});  // x kept; y set below once the height is known
    y += child->size().y;
  }
  float height = y + paddingBottom;
  if (fitHeight) {
    Vec3 before = n->localPosition();
    float oldHeight = n->size().y;
    n->size({n->size().x, height});
    // Keep the top edge where it was, so the list grows downwards.
    n->localPosition({before.x, before.y + (height - oldHeight) / 2, before.z});
  }
  float top = -n->size().y / 2 + paddingTop;
  shown = 0;
  for (auto& child : n->children()) {
    if (!child->activeSelf()) continue;
    if (shown++ > 0) top += spacing;
    Vec3 p = child->localPosition();
    child->localPosition({p.x, top + child->size().y / 2, p.z});
    top += child->size().y;
  }
}

float ScrollRect::maxScroll() const {
  Node* c = content_.get();
  return c ? std::max(0.f, c->size().y - node()->size().y) : 0.f;
}

void ScrollRect::scroll(float offset) {
  scroll_ = std::clamp(offset, 0.f, maxScroll());
  if (Node* c = content_.get()) {
    // The content's top edge sits at the viewport's top edge minus the scrolled distance.
    float y = -node()->size().y / 2 + c->size().y / 2 - scroll_;
    Vec3 p = c->localPosition();
    c->localPosition({p.x, y, p.z});
  }
}

bool ScrollRect::OnDrag(Vec2 delta) {
  scroll(scroll_ - delta.y);
  return true;
}

bool ScrollRect::OnScroll(float lines) {
  scroll(scroll_ - lines * 60.f);
  return true;
}

}  // namespace ludo
