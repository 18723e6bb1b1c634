// The row lists of the lobby's screens: a container whose first child stays, and rows cloned from a template.
#pragma once

#include <functional>
#include <string>

#include "client/platform/log.h"
#include "client/platform/node.h"

namespace ludo {

// Builds a fresh, hidden row under the container.
using RowTemplate = std::function<Node*(Node* parent)>;

// Removes every row of `container`, keeping its first child (not a row).
inline void ClearRows(Node& container) {
  // Destroying a node takes it out of its parent's children at once.
  while (container.childCount() > 1) container.child(container.childCount() - 1)->Destroy();
}

// A new hidden row from `rowTemplate` under `container` and its Item; none (and no row left behind, a line
// logged for `list`) when the template builds nothing or a row without an Item.
template <class Item>
Item* CloneRow(const RowTemplate& rowTemplate, Node& container, const std::string& list) {
  Node* row = rowTemplate ? rowTemplate(&container) : nullptr;
  Item* item = row ? row->GetComponentInChildren<Item>() : nullptr;
  if (item == nullptr) {
    if (row) row->Destroy();
    Log(list + ": the row template builds no row of its kind; row skipped");
  }
  return item;
}

}  // namespace ludo
