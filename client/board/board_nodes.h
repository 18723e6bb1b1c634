// Small node helpers of the board: moving a node to another parent without it jumping on the canvas.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// Puts `node` under `parent` (last child) and keeps its place on the canvas.
inline void ReparentInPlace(Node* node, Node* parent) {
  if (node == nullptr || parent == nullptr || node->parent() == parent) return;
  const Vec3 world = node->position();
  node->SetParent(parent);
  node->position(world);
}

// Puts `node` under `parent`, centred on it.
inline void ReparentCentred(Node* node, Node* parent) {
  if (node == nullptr || parent == nullptr) return;
  if (node->parent() != parent) node->SetParent(parent);
  node->localPosition({0, 0, 0});
}

}  // namespace ludo
