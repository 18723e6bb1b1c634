// The member area's list screens: a container whose first child stays, refilled with one row per answer element.
#pragma once

#include <string_view>
#include <vector>

#include "client/lobby/row_template.h"
#include "client/platform/node.h"

namespace ludo::account {

// Removes every child of `container` but the first, then for each element in order clones a row from
// `rowTemplate` as the container's last child, hands its row component, the element and the element's position
// counted from 1 to `fill`, and makes the row visible. The row component sits on the row's top node.
template <class Item, class Element, class Fill>
void FillList(const RowTemplate& rowTemplate, Node* container, const std::vector<Element>& elements,
              const std::string& list, Fill&& fill) {
  if (container == nullptr) return;
  ClearRows(*container);
  int position = 0;
  for (const Element& element : elements) {
    ++position;
    Item* item = CloneRow<Item>(rowTemplate, *container, list);
    if (item == nullptr) continue;
    fill(*item, element, position);
    item->node()->SetActive(true);
  }
}

}  // namespace ludo::account
