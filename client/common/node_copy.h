// NodeCopy: copies a node subtree with the components whose kinds know how to be copied.
#pragma once

#include <functional>
#include <typeinfo>
#include <vector>

#include "client/platform/node.h"

namespace ludo {

// Nodes are built by code, so a copy is rebuilt from what can be read back: every node's name, active flag,
// local position, scale, rotation and size, and each component whose exact kind has a copier. Text, Image and
// Button (its interactable flag; click listeners are bindings of the screen and are not copied) have copiers
// here; other kinds are left out unless their owners register one. References that components hold to other
// nodes are not redirected into the copy. The copy keeps the original's names.
class NodeCopy {
 public:
  template <class T>
  using Copier = std::function<void(const T& from, Node& to)>;
  // Copies `from` onto `to` and returns true when it is of the copier's kind.
  using AnyCopier = std::function<bool(const Component& from, Node& to)>;

  // Makes components of exactly kind T copyable; `copy` adds the copy to `to`.
  template <class T>
  static void Register(Copier<T> copy) {
    Copiers().push_back(ForKind<T>(std::move(copy)));
  }

  // Builds the copy detached and then adds it as the last child of `parent`, so the copied components are
  // shown only once the whole copy is complete.
  static Node* CopyUnder(const Node& original, Node& parent);

 private:
  template <class T>
  static AnyCopier ForKind(Copier<T> copy) {
    return [copy = std::move(copy)](const Component& from, Node& to) {
      if (typeid(from) != typeid(T)) return false;
      copy(static_cast<const T&>(from), to);
      return true;
    };
  }
  static std::vector<AnyCopier>& Copiers();
};

}  // namespace ludo
