// The row of four colour buttons with their marks, shared by the local-match setup and the table screen.
#pragma once

#include "client/core/enums.h"
#include "client/platform/node.h"

namespace ludo {

// The face colour of a token colour on the setup screens.
Color TokenColour(TokenColor color);

// A title "Your colour" at `y` of `panel` (640 wide) and four TokenSelection buttons under it (160 high in all).
void BuildColourChoice(Node* panel, float y);

}  // namespace ludo
