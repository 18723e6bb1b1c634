// Layout helpers: a vertical list that stacks its active children, and a scroll view that drags its content.
#pragma once

#include "client/platform/component.h"
#include "client/platform/graphic.h"
#include "client/platform/object.h"

namespace ludo {

class Node;

// Stacks the active children from the top with a gap, and sizes its node to hold them.
class VerticalLayout : public Component {
 public:
  float spacing = 12;
  float paddingTop = 0;
  float paddingBottom = 0;
  // Whether the node's height follows the content (lists inside a scroll view).
  bool fitHeight = true;
  void Arrange();
  void Update() override { Arrange(); }
  void OnEnable() override { Arrange(); }
};

// A vertical scroll view: the node is the viewport (masked); `content` moves with drags and the wheel.
class ScrollRect : public Component, public PointerHandler {
 public:
  void content(Node* n) { content_ = Weak<Node>(n); }
  Node* content() const { return content_.get(); }
  // Scrolled distance from the top, 0 .. maxScroll().
  float scroll() const { return scroll_; }
  void scroll(float offset);
  float maxScroll() const;

  bool OnDrag(Vec2 delta) override;
  bool OnScroll(float lines) override;
  void Update() override { scroll(scroll_); }

 private:
  Weak<Node> content_;
  float scroll_ = 0;
};

}  // namespace ludo
