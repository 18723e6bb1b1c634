// Extensions that are not templates: colour to hexadecimal text and the node helpers.
#include "client/common/extensions.h"

#include <cstdio>

#include "client/common/node_copy.h"

namespace ludo::Extensions {

std::string ToHex(Color color) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", Color::To8(color.r), Color::To8(color.g), Color::To8(color.b));
  return text;
}

Node* Duplicate(const Node& t) { return t.parent() != nullptr ? Duplicate(t, *t.parent()) : nullptr; }

Node* Duplicate(const Node& t, Node& parent) { return NodeCopy::CopyUnder(t, parent); }

void ClearChildren(Node& t) {
  while (!t.children().empty()) t.children().back()->Destroy();
}

}  // namespace ludo::Extensions
