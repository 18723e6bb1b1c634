// Input dispatch: front-to-back hit testing over graphics with the touch flag, presses, drags and text focus.
#include "client/platform/input.h"

#include "client/platform/engine.h"
#include "client/platform/graphic.h"

namespace ludo {
namespace {

// Turns queued pointer, wheel and text events into handler calls. A hit test walks the node trees
// for the front-most graphic, then climbs from its node to the first enabled pointer handler.
// Dispatch remembers that component until the release and, if it also handles the keyboard, gives
// it the focus that later text events go to. Drags and wheel turns climb the parents until a
// handler uses them.
struct Hit {
  Node* node = nullptr;
};

// Draw order is parent first, children in order; the front-most hit is the last one drawn, so visit in reverse.
bool HitInTree(Node& node, Vec2 p, const Rect* clip, Hit& hit) {
  if (!node.activeInHierarchy()) return false;
  Rect clipRect;
  const Rect* childClip = clip;
  if (node.GetComponent<RectMask>() != nullptr) {
    // Nested masks intersect, so a graphic can be hit only where the masks above it overlap.
    clipRect = clip ? node.worldRect().Intersect(*clip) : node.worldRect();
    childClip = &clipRect;
  }
  const auto& children = node.children();
  for (std::size_t i = children.size(); i-- > 0;)
    if (HitInTree(*children[i], p, childClip, hit)) return true;
  for (auto& c : node.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (g == nullptr || !g->isActiveAndEnabled() || !g->raycastTarget()) continue;
    // Tests the clip handed down from above, not childClip: a RectMask limits what lies below its
    // node, while the node's own graphics are bounded by its rectangle anyway.
    if (clip != nullptr && !clip->Contains(p)) continue;
    if (node.worldRect().Contains(p)) {
      hit.node = &node;
      return true;
    }
  }
  return false;
}

Component* HandlerFor(Node* node) {
  for (Node* n = node; n != nullptr; n = n->parent())
    for (auto& c : n->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h != nullptr && c->isActiveAndEnabled())
        return h->AcceptsPointer() ? c.get() : nullptr;  // a non-interactable control swallows the press
  return nullptr;
}

PointerHandler* AsHandler(Component* c) { return dynamic_cast<PointerHandler*>(c); }
KeyboardHandler* AsKeyboard(Component* c) { return dynamic_cast<KeyboardHandler*>(c); }

// Offers an event to the handlers from `node` upwards until one uses it.
template <class F>
void Bubble(Node* node, F&& use) {
  for (Node* n = node; n != nullptr; n = n->parent())
    for (auto& c : n->components())
      if (auto* h = AsHandler(c.get()); h && c->isActiveAndEnabled() && use(*h)) return;
}

}  // namespace

Node* Input::HitNode(const Engine& engine, Vec2 p) const {
  Hit hit;
  bool found = false;
  engine.ForEachRoot([&](Node& root) {
    Hit h;
    if (HitInTree(root, p, nullptr, h)) {
      hit = h;  // the persistent root is drawn last, so a hit there wins
      found = true;
    }
  });
  return found ? hit.node : nullptr;
}

Component* Input::HitTest(const Engine& engine, Vec2 p) const {
  Node* node = HitNode(engine, p);
  return node ? HandlerFor(node) : nullptr;
}

Component* Input::focused() const { return focused_.get(); }

void Input::Focus(Component* c) {
  Component* old = focused_.get();
  if (old == c) return;
  // Changed before the callbacks run, so a handler that asks for the focused component during
  // OnFocus gets the new one.
  focused_ = Weak<Component>(c);
  if (auto* k = AsKeyboard(old)) k->OnFocus(false);
  if (auto* k = AsKeyboard(c)) k->OnFocus(true);
}

void Input::Dispatch(Engine& engine) {
  if (queue_.empty()) return;
  // Events that handlers queue during the loop land in the other vector and wait for the next
  // Dispatch, so the vector being walked does not change.
  processing_.swap(queue_);
  for (auto& e : processing_) {
    switch (e.kind) {
      case Kind::Down: {
        Component* target = HitTest(engine, e.position);
        pressed_ = Weak<Component>(target);
        pointerDown_ = true;
        lastPointer_ = e.position;
        // A press on nothing, or on a component that takes no keyboard input, removes the current
        // focus.
        Focus(AsKeyboard(target) ? target : nullptr);
        if (auto* h = AsHandler(target)) h->OnPointerDown(e.position);
        break;
      }
      case Kind::Move:
        // The delta is measured from the previous pointer position: a move from (10, 10) to (14,
        // 9) offers (4, -1), beginning at the pressed component's node.
        if (pointerDown_ && pressed_)
          Bubble(pressed_->node(), [&](PointerHandler& h) { return h.OnDrag(e.position - lastPointer_); });
        lastPointer_ = e.position;
        break;
      case Kind::Up: {
        Component* target = pressed_.get();
        pressed_ = Weak<Component>();
        pointerDown_ = false;
        // The release goes to the component that took the press, wherever the pointer is now; the
        // new hit test just decides `inside`.
        if (auto* h = AsHandler(target)) h->OnPointerUp(e.position, HitTest(engine, e.position) == target);
        break;
      }
      case Kind::Wheel:
        Bubble(HitNode(engine, e.position), [&](PointerHandler& h) { return h.OnScroll(e.amount); });
        break;
      case Kind::Text:
        if (auto* k = AsKeyboard(focused_.get()); k && focused_->isActiveAndEnabled()) k->OnText(e.text.c_str());
        break;
      case Kind::Backspace:
        if (auto* k = AsKeyboard(focused_.get()); k && focused_->isActiveAndEnabled()) k->OnBackspace();
        break;
      case Kind::Submit:
        if (auto* k = AsKeyboard(focused_.get()); k && focused_->isActiveAndEnabled()) k->OnSubmit();
        break;
    }
  }
  processing_.clear();
}

void Input::Reset() {
  queue_.clear();
  pressed_ = Weak<Component>();
  focused_ = Weak<Component>();
  pointerDown_ = false;
}

}  // namespace ludo
