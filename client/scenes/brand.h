// The game's mark, drawn by code: four home squares in the token colours with a token on each, and the title.
#pragma once

#include "client/platform/node.h"

namespace ludo::ui {

// The mark of `size` x `size` with its top-left corner at (x, y) of `parent`.
Node* BrandMark(Node* parent, float x, float y, float size);

}  // namespace ludo::ui
