// ComponentsInChildren: the components of one kind below a node, each descendant listed before its parent.
#pragma once

#include <vector>

#include "client/platform/node.h"

namespace ludo {

template <class T>
class ComponentsInChildren {
 public:
  ComponentsInChildren() = default;
  explicit ComponentsInChildren(const Node& t) { Collect(t); }

  std::vector<T*> comps;

  // Clears comps, then for each child in order first collects its own children and then adds the child's
  // component of kind T when it has one; `t` itself is not included.
  void Collect(const Node& t) {
    comps.clear();
    Walk(t);
  }

 private:
  void Walk(const Node& t) {
    for (const auto& child : t.children()) {
      Walk(*child);
      if (T* c = child->template GetComponent<T>()) comps.push_back(c);
    }
  }
};

}  // namespace ludo
