// Layout of the direct members panel: a search by member id above the list of the members the member sponsored.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/report_row.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

namespace {

// Builds one row of the list by handing ReportRow pointers to the fields of DirectMemberItemList,
// so a field that is renamed there stops the build here. The first three go in the row's heading;
// the others each carry a caption, the field and a node name.
Node* BuildDirectMemberRow(Node* list) {
  using R = DirectMemberItemList;
  return report_ui::ReportRow<R>(list, "DirectMemberRow", {&R::indexText, &R::nameText, &R::packageText},
                                 {{"Member ID", &R::userIdText, "UserIdText"},
                                  {"Member number", &R::uidText, "UidText"},
                                  {"Sponsor", &R::sponsertext, "SponsorText"},
                                  {"Placed under", &R::directidText, "DirectIdText"},
                                  {"Position", &R::positionText, "PositionText"},
                                  {"Joined", &R::edateText, "EdateText"},
                                  {"Top-ups", &R::topupdatesText, "TopUpdatesText"},
                                  {"Top-up amount", &R::topupAmountText, "TopupAmountText"},
                                  {"Mobile", &R::mobileText, "MobileText"}});
}

}  // namespace

void BuildDirectMemberPanel(Node* panel) {
  using namespace menu_ui;
  // The field ends 460 past the margin and the button starts at 476, which leaves 16 between them;
  // the button takes the rest of the content width.
  InputField* search = ui::TextField(panel, "DirectSearchField", kMargin, 24, 460, 76, "Member ID contains...");
  Button* find = ui::RoundButton(panel, "DirectSearchButton", kMargin + 476, 24, kContentWidth - 476, 76, "Search");
  Node* list = List(panel, "DirectMembers", 124, 1010, {{24, "Your direct team"}});
  auto* screen = panel->AddComponent<DirectMember>();
  // The screen gets the function itself, not a finished row: no row exists when this builder
  // returns.
  screen->rowTemplate = BuildDirectMemberRow;
  screen->parent = list;
  screen->searchText = search;
  screen->searchButton = find;
}

}  // namespace ludo
