// The support query card: a text field and a send button driven by the Support component.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// A 640 x 330 card "SupportPanel" at (x, y) of `parent` with "SupportQuery" and "SupportSend".
Node* BuildSupportPanel(Node* parent, float x, float y);

}  // namespace ludo
