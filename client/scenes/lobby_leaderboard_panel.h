// The lobby's ranking: the leaderboard modal with its scrolling list, the row template and the LeaderBoard wiring.
#pragma once

#include <vector>

#include "client/lobby/leaderboard.h"
#include "client/platform/button.h"
#include "client/platform/node.h"

namespace ludo {

// Builds the hidden ranking modal "LeaderboardPanel" under `root` and puts the LeaderBoard component on
// `host` (a node shown with the lobby), opened by each of `openButtons`.
LeaderBoard* BuildLeaderboardPanel(Node& root, Node* host, const std::vector<Button*>& openButtons);

// One hidden ranking row under `parent`: rank, picture, name and balance, with its LeaderBoardItemList.
Node* BuildLeaderboardRow(Node* parent);

}  // namespace ludo
