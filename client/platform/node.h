// Node: a named object of the scene tree with an active flag, a rectangle transform, children and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "client/platform/component.h"
#include "client/platform/math.h"
#include "client/platform/object.h"

namespace ludo {

class Node : public Object {
 public:
  explicit Node(std::string name);
  ~Node() override;

  const std::string& name() const { return name_; }
  void name(std::string n) { name_ = std::move(n); }

  // Tree.
  Node* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
  Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  std::size_t childCount() const { return children_.size(); }
  Node* AddChild(std::string name);
  Node* AddChild(std::unique_ptr<Node> node);
  // Moves this node under `newParent` (last child), keeping its local transform.
  void SetParent(Node* newParent);
  void SetSiblingIndex(std::size_t index);
  std::size_t siblingIndex() const;
  // Finds a descendant by name, depth first (including inactive ones).
  Node* FindChild(std::string_view name) const;

  // Active flag; activeInHierarchy also needs every ancestor to be active and the node to be in a live scene.
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const { return inHierarchy_; }
  void SetActive(bool active);

  // Hides the node at once and frees it at the end of the frame; weak references turn empty then.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // Rectangle transform: the centre of the node relative to the parent's centre, in the parent's units.
  Vec3 localPosition() const { return localPosition_; }
  void localPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localScale() const { return localScale_; }
  void localScale(Vec3 s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return localEulers_; }
  void localEulerAngles(Vec3 e) { localEulers_ = e; }
  Vec2 size() const { return size_; }
  void size(Vec2 s) { size_ = s; }
  // World (canvas) position of the node's centre, scale and rotation derived through the parents.
  Vec3 position() const;
  void position(Vec3 world);
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const;
  void eulerAngles(Vec3 world);
  // The node's rectangle on the canvas (scale applied, rotation ignored).
  Rect worldRect() const;

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marks the tree's root (the engine's scene and persistent roots are always in the hierarchy).
  void MakeRoot();

 private:
  friend class Engine;
  void AttachComponent(std::unique_ptr<Component> c);
  void RefreshHierarchy();  // recomputes inHierarchy_ for the subtree and delivers OnEnable / OnDisable
  void DeliverDestroy();
  bool ParentInHierarchy() const;

  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool inHierarchy_ = false;
  bool isRoot_ = false;
  bool destroyed_ = false;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  Vec3 localEulers_{};
  Vec2 size_{100, 100};
};

}  // namespace ludo
