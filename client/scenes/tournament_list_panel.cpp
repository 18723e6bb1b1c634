// Layout of the tournament screen: the list of tournaments with the countdown, fee, players and prize of each
// and its join button, and the button that asks for the list again.
#include "client/scenes/tournament_list_panel.h"

#include "client/lobby/tournament.h"
#include "client/lobby/tournament_item.h"
#include "client/platform/engine.h"
#include "client/scenes/lobby_icons.h"
#include "client/scenes/lobby_widgets.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// Builds the tournament screen: a scrolling list, a row builder for it and a refresh button, all
// handed to the Tournament component on the overlay. Rows are not created here; the component gets
// BuildTournamentRow as its template. Opening the layer through ShowTournamentOverlay also asks
// for the list, so the screen does not depend on a first press of REFRESH.
constexpr float kListWidth = 592;
constexpr float kRowHeight = 196;

}  // namespace

// Returns a hidden row with its labels empty and wired to TournamentItem. Unlike a table row, its
// background takes no presses: joining goes through the JOIN button.
Node* BuildTournamentRow(Node* parent) {
  Node* row = AddNode(parent, "TournamentRow", 0, 0, kListWidth, kRowHeight);
  row->SetActive(false);
  row->AddComponent<Image>(Color::Rgb(0x222C5E), paint::Shape::RoundedRect, 22)->raycastTarget(false);
  auto* item = row->AddComponent<TournamentItem>();
  lobby_ui::Icon(row, "Trophy", 20, 18, 48, 48, lobby_icons::Trophy(), colors::kGold);
  item->nameText = ui::Label(row, "TournamentName", 80, 14, 330, 56, "", 30, colors::kText, HAlign::Left, true);
  item->nameText->minFontSize(20);  // a long name gets smaller before it is cut
  ui::Label(row, "StartsIn", 420, 10, 152, 28, "Starts in", 20, colors::kMuted, HAlign::Right);
  item->timerText = ui::Label(row, "TimerText", 420, 34, 152, 44, "", 34, colors::kGold, HAlign::Right, true);

  const char* captions[] = {"Entry", "Players", "Prizes"};
  // These arrays are read with one index, so their order must stay the same. They hold pointers to
  // the item's fields, which lets the loop wire each label as it is made.
  Weak<Text>* labels[] = {&item->entryFeeText, &item->totalPlayerText, &item->totalWinningText};
  const char* names[] = {"EntryFeeText", "TotalPlayerText", "TotalWinningText"};
  const Color tints[] = {colors::kText, colors::kText, colors::kGreen};
  // The columns end at 130, 280 and 426, which leaves them clear of the join button at 436.
  const float columns[] = {20, 136, 286}, widths[] = {110, 144, 140};
  for (int i = 0; i < 3; ++i) {
    ui::Label(row, std::string(names[i]) + "Caption", columns[i], 88, widths[i], 28, captions[i], 20, colors::kMuted);
    Text* value = ui::Label(row, names[i], columns[i], 116, widths[i], 44, "", 27, tints[i], HAlign::Left, true);
    value->minFontSize(19);
    *labels[i] = value;
  }
  Button* join = ui::RoundButton(row, "JoinTournamentButton", 436, 104, 136, 72, "JOIN", colors::kGold,
                                 colors::kDarkText, 30);
  item->join = join;
  return row;
}

Node* BuildTournamentOverlay(Node& root) {
  Node* overlay = lobby_ui::ScreenOverlay(root, "Tournament", "TOURNAMENTS");
  auto* screen = overlay->AddComponent<Tournament>();
  Node* panel = ui::Panel(overlay, "TournamentPanel", 40, 196, 640, 1040);
  Node* list = lobby_ui::ScrollingList(panel, "Tournaments", 24, 24, kListWidth, 860);
  // The container's first child, which every refill keeps.
  Text* hint = ui::Label(list, "TournamentsHint", 0, 0, kListWidth, 64,
                         "Join before the start: the tables are seated when the countdown ends.", 22, colors::kMuted,
                         HAlign::Center);
  hint->overflow(TextOverflow::Wrap);
  screen->tournamentParent = list;
  screen->rowTemplate = BuildTournamentRow;
  screen->tournamentButton = ui::RoundButton(panel, "RefreshTournamentButton", 40, 912, 560, 96, "REFRESH",
                                             colors::kPanelEdge, colors::kText, 36);
  return overlay;
}

// Shown first, then the list is requested anew on each opening. Without a Tournament component the
// layer still opens, but nothing is requested.
void ShowTournamentOverlay(Node* overlay) {
  overlay->SetActive(true);
  if (auto* screen = overlay->GetComponent<Tournament>()) screen->OnGetTournament();
}

}  // namespace ludo
