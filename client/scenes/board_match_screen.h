// The screen of a match on the board (the local match and the match against the computer): title, board,
// turn controller, result popup and the dialog that leaves the match.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/board/game_controller.h"
#include "client/platform/node.h"

namespace ludo {

struct BoardMatchScreen {
  std::string title;
  std::string hint;                 // the line under the board
  std::optional<SeatPlan> seats;    // none: the local setup's choices
  std::function<void()> leave;      // none: back to UserData::homeScene
};

// Builds the screen under `root` and returns its turn controller.
GameController* BuildBoardMatchScreen(Node& root, BoardMatchScreen screen);

}  // namespace ludo
