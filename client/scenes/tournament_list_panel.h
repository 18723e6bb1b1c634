// The tournament screen as a full-screen layer over the lobby: the tournaments on offer, their countdowns, joins.
#pragma once

#include "client/platform/node.h"

namespace ludo {

// One row of the list, carrying a TournamentItem; hidden.
Node* BuildTournamentRow(Node* parent);
// Builds the hidden layer "TournamentOverlay" under `root` carrying Tournament; "CloseTournamentButton" hides
// it and "RefreshTournamentButton" asks for the list again.
Node* BuildTournamentOverlay(Node& root);
// Shows the layer and asks for the list.
void ShowTournamentOverlay(Node* overlay);

}  // namespace ludo
