// Node tree bookkeeping: parenting, the active-in-hierarchy rules, transforms and destruction.
#include "client/platform/node.h"

#include <algorithm>

#include "client/platform/engine.h"

namespace ludo {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
  // Children go first so that their components never see a half-destroyed parent.
  children_.clear();
  components_.clear();
}

Node* Node::AddChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

Node* Node::AddChild(std::unique_ptr<Node> node) {
  Node* raw = node.get();
  // The parent link and the list entry must both exist before the refresh, which reads the
  // parent's state and may run callbacks that look at the tree.
  raw->parent_ = this;
  children_.push_back(std::move(node));
  raw->RefreshHierarchy();
  return raw;
}

void Node::SetParent(Node* newParent) {
  // A node without a parent cannot be moved, because there is no owning list to take it from.
  if (newParent == parent_ || newParent == nullptr || parent_ == nullptr) return;
  for (Node* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under itself
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  // Ownership moves to a local first; erasing the entry while it still owned the node would delete
  // this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  RefreshHierarchy();
}

std::size_t Node::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<std::size_t>(std::find_if(s.begin(), s.end(), [this](auto& c) { return c.get() == this; }) -
                                  s.begin());
}

void Node::SetSiblingIndex(std::size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::size_t from = siblingIndex();
  // Too large an index means last place. The index counts positions after the removal: in A, B, C,
  // moving A to 1 gives B, A, C.
  index = std::min(index, s.size() - 1);
  auto self = std::move(s[from]);
  s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (Node* n = c->FindChild(name)) return n;
  }
  return nullptr;
}

void Node::SetActive(bool active) {
  if (active_ == active) return;
  active_ = active;
  RefreshHierarchy();
}

// A root counts without any parent, while a detached node that is not a root is never in the
// hierarchy.
bool Node::ParentInHierarchy() const { return isRoot_ || (parent_ != nullptr && parent_->inHierarchy_); }

void Node::MakeRoot() {
  isRoot_ = true;
  RefreshHierarchy();
}

void Node::RefreshHierarchy() {
  const bool now = !destroyed_ && active_ && ParentInHierarchy();
  // The children depend on this node's state, so when it is unchanged the walk can stop here.
  if (now == inHierarchy_) return;
  inHierarchy_ = now;
  // Components of this node first, then the children, in order; callbacks may change the tree, so index loops.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // shown_ pairs each OnEnable with one OnDisable. It is set before the callback so that a
    // nested refresh does not deliver the same event twice.
    if (now && c->enabled_ && !c->shown_) {
      c->shown_ = true;
      c->OnEnable();
    } else if (!now && c->shown_) {
      c->shown_ = false;
      c->StopAllRoutines();
      c->OnDisable();
    }
    if (inHierarchy_ != now) return;  // a callback changed our own state; that change already propagated
  }
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchy();
}

void Node::AttachComponent(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  raw->Awake();
  // Awake runs even in an inactive tree, OnEnable only in a live one. shown_ is checked because
  // Awake itself may have caused a refresh that already delivered OnEnable.
  if (inHierarchy_ && raw->enabled_ && !raw->shown_) {
    raw->shown_ = true;
    raw->OnEnable();
  }
}

void Node::Destroy() {
  if (destroyed_) return;
  // Setting the flag first makes the refresh compute "not in hierarchy", so the subtree gets its
  // OnDisable calls while still linked to its parent.
  destroyed_ = true;
  RefreshHierarchy();
  // A parentless node is only marked and hidden; freeing it stays with whoever owns it.
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  if (Engine* engine = Engine::Current()) engine->Bury(std::move(self));
  else self->DeliverDestroy();  // no engine: free at once (self dies at the end of this scope)
}

void Node::DeliverDestroy() {
  // The whole subtree below is told first, then this node's own components.
  for (auto& c : children_) c->DeliverDestroy();
  for (auto& c : components_) c->OnDestroy();
}

Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (Node* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
  return s;
}

Vec3 Node::position() const {
  if (!parent_) return localPosition_;
  // Works down from the topmost ancestor, scaling each offset by the combined scale of the nodes
  // above it; rotation has no effect. With a root parent at x 100 and scale 2, a local x of 10
  // gives 120.
  Vec3 base = parent_->position();
  Vec3 ps = parent_->lossyScale();
  return {base.x + localPosition_.x * ps.x, base.y + localPosition_.y * ps.y, base.z + localPosition_.z * ps.z};
}

void Node::position(Vec3 world) {
  if (!parent_) {
    localPosition_ = world;
    return;
  }
  Vec3 base = parent_->position();
  Vec3 ps = parent_->lossyScale();
  // An axis scaled to zero cannot be inverted, so its local coordinate becomes 0 instead of a
  // division by zero. Otherwise this undoes position(): world 120 under a parent at 100 with scale
  // 2 gives 10.
  auto div = [](float a, float b) { return b == 0 ? 0 : a / b; };
  localPosition_ = {div(world.x - base.x, ps.x), div(world.y - base.y, ps.y), div(world.z - base.z, ps.z)};
}

Vec3 Node::eulerAngles() const {
  Vec3 e = localEulers_;
  // Angles are simply added per axis, which equals a true combined rotation only while all turns
  // share one axis.
  for (Node* p = parent_; p; p = p->parent_) e = e + p->localEulers_;
  return e;
}

void Node::eulerAngles(Vec3 world) { localEulers_ = parent_ ? world - parent_->eulerAngles() : world; }

Rect Node::worldRect() const {
  Vec3 c = position();
  Vec3 s = lossyScale();
  float w = size_.x * s.x, h = size_.y * s.y;
  // Position is the centre, Rect wants the top-left corner: a width of 100 at scale 2 centred on
  // 120 starts at 20 and is 200 wide.
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace ludo
