// The private-table screen as a full-screen layer over the lobby: create a table for a fee, or join one by code.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// Builds the hidden layer "PrivateTableOverlay" under `root` carrying PrivateTable; "ClosePrivateTableButton"
// hides it.
Node* BuildPrivateTableOverlay(Node& root);
// Shows the layer, the colour marks on UserData::tokenColor.
void ShowPrivateTableOverlay(Node* overlay);

}  // namespace ludo
