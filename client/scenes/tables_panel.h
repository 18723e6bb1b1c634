// The table screen as a full-screen layer over the lobby: colour and player count, then the tables, fee and join.
#pragma once

#include <vector>

#include "client/lobby/get_tables.h"
#include "client/platform/node.h"

namespace ludo {

// The tables offered for a player count (2 or 4): one per fee of the list, with the prize after commission.
std::vector<TableData> ConfiguredTables(int players);

// Builds the hidden layer "TablesOverlay" under `root` carrying GetTables; "CloseTablesButton" hides it.
Node* BuildTablesOverlay(Node& root);
// Shows the layer at its choice panel, the colour marks on UserData::tokenColor.
void ShowTablesOverlay(Node* overlay);

}  // namespace ludo
