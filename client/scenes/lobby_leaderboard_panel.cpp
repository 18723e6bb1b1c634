// Layout of the ranking modal and its rows.
#include "client/scenes/lobby_leaderboard_panel.h"

#include "client/lobby/leader_board_item_list.h"
#include "client/platform/engine.h"
#include "client/scenes/lobby_icons.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// With 24 on each side this fills the modal's width: 24 + 624 + 24 = 672.
constexpr float kListWidth = 624;
constexpr float kRowHeight = 100;

// The container's first child, which every refill keeps: the column heads.
void BuildColumnHeads(Node* list) {
  // The heads share the rows' columns: the name starts at 184 in both, and the balance ends at 440
  // + 168 = 482 + 126 = 608. Move them together.
  Node* heads = AddNode(list, "ColumnHeads", 0, 0, kListWidth, 44);
  ui::Label(heads, "Rank", 16, 0, 64, 44, "#", 24, colors::kMuted, HAlign::Center);
  ui::Label(heads, "Player", 184, 0, 240, 44, "Player", 24, colors::kMuted);
  ui::Label(heads, "Balance", 440, 0, 168, 44, "Balance", 24, colors::kMuted, HAlign::Right);
}

}  // namespace

Node* BuildLeaderboardRow(Node* parent) {
  Node* row = AddNode(parent, "LeaderboardRow", 0, 0, kListWidth, kRowHeight);
  // Hidden before its component is added, so the item is not shown with its texts still unset;
  // whoever fills the row has to activate it.
  row->SetActive(false);
  row->AddComponent<Image>(Color::Rgb(0x222C5E), paint::Shape::RoundedRect, 22)->raycastTarget(false);
  auto* item = row->AddComponent<LeaderBoardItemList>();
  Node* badge = AddNode(row, "RankBadge", 16, 18, 64, 64);
  badge->AddComponent<Image>(colors::kPanelEdge, paint::Shape::Circle)->raycastTarget(false);
  item->indexText = ui::Label(badge, "IndexText", 0, 0, 64, 64, "", 28, colors::kGold, HAlign::Center, true);
  item->playerImage = lobby_ui::Icon(row, "PlayerImage", 96, 14, 72, 72, lobby_icons::Avatar());
  item->nameText = ui::Label(row, "NameText", 184, 0, 250, kRowHeight, "", 30, colors::kText, HAlign::Left, true);
  item->nameText->minFontSize(21);  // a long name gets smaller before it is cut
  lobby_ui::Icon(row, "Coin", 444, 33, 34, 34, lobby_icons::Coin());
  item->amountText = ui::Label(row, "AmountText", 482, 0, 126, kRowHeight, "", 30, colors::kGold, HAlign::Right, true);
  return row;
}

LeaderBoard* BuildLeaderboardPanel(Node& root, Node* host, const std::vector<Button*>& openButtons) {
  Node* modal = lobby_ui::Modal(root, "LeaderboardPanel", 24, 110, 672, 1080, "Leaderboard");
  lobby_ui::CloseButton(modal, "CloseLeaderboardButton");
  // Found by name: the content goes on the modal's inner panel, so this string must match the name
  // Modal gives it.
  Node* panel = modal->FindChild("Panel");
  lobby_ui::Icon(panel, "Trophy", 366, 26, 60, 60, lobby_icons::Trophy());

  Node* list = lobby_ui::ScrollingList(panel, "Leaderboard", 24, 112, kListWidth, 944);
  // Must run before any row is added, because the heads have to be the first child.
  BuildColumnHeads(list);

  // The component sits on the host because the modal starts hidden, while the opening buttons must
  // work before it is shown.
  auto* board = host->AddComponent<LeaderBoard>();
  for (Button* button : openButtons) board->leaderboardButton.emplace_back(button);
  // Stored as a function, so the board can make rows when it needs them.
  board->rowTemplate = BuildLeaderboardRow;
  board->parent = list;
  board->obj = modal;
  return board;
}

}  // namespace ludo
