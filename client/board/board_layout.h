// The board's layout: squares with their markers, yards, tokens, the moving layer, the seats and their panels.
#pragma once

#include <array>
#include <functional>

#include "client/board/player.h"
#include "client/board/player_profile.h"
#include "client/platform/math.h"
#include "client/platform/node.h"

namespace ludo {

struct BoardLayout {
  Node* board = nullptr;
  Node* moveParent = nullptr;
  std::array<Player*, 4> seats{};  // in colour order: red, blue, green, yellow
};

// Where the parts of the board go on the canvas.
struct BoardPlacement {
  Rect board{30, 318, 660, 660};  // 15 x 15 cells of 44
  // One panel per seat in colour order; red and yellow sit on the left, blue and green on the right.
  std::array<Rect, 4> panels{Rect{12, 142, 348, 150}, Rect{360, 142, 348, 150}, Rect{360, 1004, 348, 150},
                             Rect{12, 1004, 348, 150}};
};

// The kinds of component the board is built with: the local match's, or the online match's kinds of them.
struct BoardKinds {
  std::function<Player*(Node*)> seat = [](Node* n) { return n->AddComponent<Player>(); };
  std::function<Tokens*(Node*)> token = [](Node* n) { return n->AddComponent<Tokens>(); };
  std::function<PlayerProfile*(Node*)> panel = [](Node* n) { return n->AddComponent<PlayerProfile>(); };
};

// Builds the board and the four seats with their panels under `parent`. The seats' tokens stay hidden
// until a seat is put in play (Player::EnableToken); the panels until a seat is named.
BoardLayout BuildBoard(Node* parent, const BoardPlacement& placement = {}, const BoardKinds& kinds = {});

// The name shown on a panel fills the room between the picture and the dice: it is drawn smaller,
// down to kPanelNameMinSize, and only then cut with an ellipsis at this width, whatever its length.
inline constexpr float kPanelNameWidth = 116;
inline constexpr int kPanelNameMinSize = 18;

}  // namespace ludo
