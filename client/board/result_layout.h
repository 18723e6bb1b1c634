// The result popup's layout: the dimmed screen, the title picture, the list of places and the menu button.
#pragma once

#include <array>

#include "client/board/on_winner.h"
#include "client/board/player.h"
#include "client/platform/node.h"

namespace ludo {

// Builds the result screen under `parent` for the board's four seats (in seat order); the popup is hidden
// until a result is shown.
OnWinner* BuildResultPopup(Node* parent, const std::array<Player*, 4>& seats);

}  // namespace ludo
