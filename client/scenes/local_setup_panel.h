// The local-match setup panel: built into the "Lobby" scene.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// Builds the setup panel (colour, player count, seat names and players, computer level, start) under `parent`.
Node* BuildLocalSetupPanel(Node* parent);

}  // namespace ludo
