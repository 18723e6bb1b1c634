// Layout of the table screen: the choice panel, the table list with its rows, the fee stepper and the join
// button, and the two pop-ups of a refused row or join.
#include "client/scenes/tables_panel.h"

#include "client/board/board_art.h"
#include "client/core/player_local_preference.h"
#include "client/core/user_data.h"
#include "client/platform/engine.h"
#include "client/scenes/colour_choice.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// Builds the online table screen, where a member picks a colour and a player count, then a table
// or a fee. Two panels share one spot on the overlay: a count card leads from the choice panel to
// the tables through GetTables, and BACK swaps them again. GetTables sits on the overlay and holds
// the panels, the controls, the row builder and both table lists. The lists are computed here from
// fixed fees, not requested from a server.
constexpr float kListWidth = 592;
constexpr float kRowHeight = 112;
// The fees of the configured tables, and the house's part of each pool in percent (the server's default).
constexpr int kTableFees[] = {500, 1000, 2500, 5000, 10000};
constexpr int kCommissionPercent = 10;

// Builds an empty, hidden row: the labels have no text until the item is filled. The whole row is
// the button, so its background image keeps taking presses.
Node* BuildTableRow(Node* parent) {
  Node* row = AddNode(parent, "TableRow", 0, 0, kListWidth, kRowHeight);
  row->SetActive(false);
  row->AddComponent<Image>(Color::Rgb(0x222C5E), paint::Shape::RoundedRect, 22);
  auto* item = row->AddComponent<GameTableItemList>();
  item->button = row->AddComponent<Button>();
  item->tableNum = ui::Label(row, "TableNum", 20, 8, 200, 44, "", 28, colors::kGold, HAlign::Left, true);
  item->entryText = ui::Label(row, "EntryText", 230, 8, 342, 44, "", 28, colors::kText, HAlign::Right, true);
  item->sizeText = ui::Label(row, "SizeText", 20, 58, 200, 44, "", 24, colors::kMuted);
  item->winningText = ui::Label(row, "WinningText", 230, 58, 342, 44, "", 26, colors::kGreen, HAlign::Right, true);
  // The id is kept on the row but takes no room on a phone's line.
  item->idText = ui::Label(row, "IdText", 0, 0, 0, 0, "", 1, colors::kMuted);
  item->idText->node()->SetActive(false);
  return row;
}

// A player-count button of the choice panel: selects the count and opens its tables.
void BuildCountCard(Node* panel, float x, TotalPlayer count) {
  const std::string players = std::to_string(SeatCount(count));
  Node* n = AddNode(panel, "Players_" + players, x, 292, 264, 220);
  n->AddComponent<Image>(colors::kBlue, paint::Shape::RoundedRect, 28);
  auto* item = n->AddComponent<TotalPlayerItemList>();
  item->player_ = count;
  item->button = n->AddComponent<Button>();
  for (int i = 0; i < SeatCount(count); ++i) {
    // Spreads the tokens over 200 units whatever the count: two players give a step of 100 and x =
    // 32 and 132; four give a step of 50, so the 64 wide icons overlap by 14 and the last ends at
    // 246 of 264.
    const float step = 200.f / static_cast<float>(SeatCount(count));
    lobby_ui::Icon(n, "Token" + std::to_string(i), 32 + i * step, 30, 64, 64,
                   board_art::Token(static_cast<TokenColor>(i), 64));
  }
  ui::Label(n, "Label", 0, 120, 264, 60, players + " Players", 38, colors::kText, HAlign::Center, true);
  // The raw pointer is fine to capture because the item and the button live on the same node.
  item->button->AddListener([item] { GetTables::GetPlayerLudo(*item); });
}

Node* BuildMainPopUp(Node* overlay) {
  Node* panel = ui::Panel(overlay, "TablesMain", 40, 196, 640, 600);
  BuildColourChoice(panel, 28);
  ui::Label(panel, "PlayersTitle", 40, 240, 560, 40, "Players", 30, colors::kMuted);
  BuildCountCard(panel, 40, TotalPlayer::TWO);
  BuildCountCard(panel, 336, TotalPlayer::FOUR);
  return panel;
}

// The fee stepper and the join button at `y` of the list panel.
void BuildFeeAndJoin(Node* panel, GetTables* screen, float y) {
  ui::Label(panel, "EntryTitle", 40, y, 560, 40, "Entry fee", 30, colors::kMuted);
  const lobby_ui::FeeStepper stepper = lobby_ui::BuildFeeStepper(panel, "", y + 52);
  screen->minusButton = stepper.minus;
  screen->entryFeeAmount = stepper.amount;
  screen->plusButton = stepper.plus;
  Button* join = ui::RoundButton(panel, "JoinTableButton", 40, y + 180, 560, 96, "JOIN TABLE", colors::kGold,
                                 colors::kDarkText, 40);
  // Names the face as the graphic that follows the button's state, as on the private table's
  // create button.
  join->targetGraphic(join->node()->GetComponent<Image>());
  join->AddListener([screen] { screen->OnJoinTable(); });
  screen->nextButton = join;
}

// Needs the choice panel to exist already, since the BACK handler captures it. The panel starts
// hidden because it covers the same place as that one.
Node* BuildTablesPopUp(Node* overlay, GetTables* screen, Node* mainPopUp) {
  Node* panel = ui::Panel(overlay, "TablesPanel", 40, 196, 640, 1050);
  panel->SetActive(false);
  Node* picture = AddNode(panel, "TotalPlayerImage", 40, 24, 400, 64);
  // Both faces are laid at the same position and kept in separate fields, so the screen can show
  // the one that fits the chosen count.
  for (TotalPlayer count : {TotalPlayer::TWO, TotalPlayer::FOUR}) {
    const std::string players = std::to_string(SeatCount(count));
    Node* face = AddNode(picture, "TotalPlayer" + players, 0, 0, 400, 64);
    for (int i = 0; i < SeatCount(count); ++i)
      lobby_ui::Icon(face, "Token" + std::to_string(i), i * 40.f, 8, 48, 48,
                     board_art::Token(static_cast<TokenColor>(i), 48));
    // The label starts after the last token: with four, the icons end at 3 * 40 + 48 = 168 and the
    // text begins at 184.
    ui::Label(face, "Label", SeatCount(count) * 40.f + 24, 0, 260, 64, players + " Players", 34, colors::kText,
              HAlign::Left, true);
    (count == TotalPlayer::TWO ? screen->TotalPlayer2 : screen->TotalPlayer4) = face;
  }
  screen->TotalPlayerimage = picture;
  ui::RoundButton(panel, "TablesBackButton", 440, 20, 160, 72, "BACK", colors::kPanelEdge, colors::kText, 28)
      ->AddListener([panel, mainPopUp] {
        panel->SetActive(false);
        mainPopUp->SetActive(true);
      });

  Node* list = lobby_ui::ScrollingList(panel, "Tables", 24, 112, kListWidth, 560);
  // The container's first child, which every refill keeps.
  ui::Label(list, "TablesHint", 0, 0, kListWidth, 44, "Pick a table, or set the fee below", 24, colors::kMuted,
            HAlign::Center);
  screen->parent = list;
  screen->rowTemplate = BuildTableRow;
  BuildFeeAndJoin(panel, screen, 700);
  return panel;
}

}  // namespace

// Each fee yields one table, in the order of kTableFees. For 2 players and a fee of 500 the pool
// is 1000, the commission 100 and the prize 900; the name becomes "T2-500". The division drops
// fractions, so a fee whose pool is not a multiple of 10 would round the commission down.
std::vector<TableData> ConfiguredTables(int players) {
  std::vector<TableData> out;
  const std::string size = std::to_string(players);
  const std::string commission = std::to_string(kCommissionPercent).append("%");
  for (int fee : kTableFees) {
    const int pool = fee * players;
    const std::string entry = std::to_string(fee);
    // The values are matched to TableData by position, so a change in its field order must be
    // repeated here; most are strings and a swap would still compile.
    TableData table{std::string("T").append(size).append("-").append(entry),
                    size,
                    "public",
                    entry,
                    std::to_string(pool - pool * kCommissionPercent / 100),
                    commission,
                    "0",
                    entry,
                    "0",
                    true};
    out.push_back(std::move(table));
  }
  return out;
}

Node* BuildTablesOverlay(Node& root) {
  Node* overlay = lobby_ui::ScreenOverlay(root, "Tables", "PLAY ONLINE");
  auto* screen = overlay->AddComponent<GetTables>();
  Node* mainPopUp = BuildMainPopUp(overlay);
  Node* tablesPopUp = BuildTablesPopUp(overlay, screen, mainPopUp);
  screen->mainPopUp = mainPopUp;
  screen->tablesPopUp = tablesPopUp;
  screen->tables = TableLists{ConfiguredTables(2), ConfiguredTables(4)};
  // The pop-ups come after both panels so that they draw above them.
  screen->messagePopUp = lobby_ui::MessageModal(*overlay, "TablesMessagePopUp", "Tables", screen->messagePopUpText);
  screen->warningPopUp = lobby_ui::MessageModal(*overlay, "TablesWarningPopUp", "Warning", screen->warningPopUpText);
  return overlay;
}

// The panels are reset before the layer is shown, so it opens on the choice even if it was closed
// on the tables. The lookups are not checked for null: the two names must match those given by the
// panel builders.
void ShowTablesOverlay(Node* overlay) {
  overlay->FindChild("TablesPanel")->SetActive(false);
  overlay->FindChild("TablesMain")->SetActive(true);
  overlay->SetActive(true);
  PlayerLocalPreference::OnTokenColorSelect(UserData::tokenColor);
}

}  // namespace ludo
