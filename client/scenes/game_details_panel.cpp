// Layout of the game details panel: the member's money matches with their pools and outcomes.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

Node* BuildGameDetailRow(Node* list) {
  using R = GameDetailItemList;
  return report_ui::ReportRow<R>(list, "GameDetailRow", {&R::rowNumberText, &R::nameText, &R::statusText},
                                 {{"Pool", &R::poolText, "PoolText"},
                                  {"Game", &R::idText, "IdText"},
                                  {"Started", &R::startDateText, "StartDateText"},
                                  {"Ended", &R::endDateText, "EndDateText"},
                                  {"Member ID", &R::userIdText, "UserIdText"},
                                  {"Member number", &R::uIdText, "UIdText"},
                                  {"Recorded", &R::eDateText, "EDateText"}});
}

}  // namespace

void BuildGameDetailsPanel(Node* panel) {
  Node* list = menu_ui::List(panel, "GameDetails", 24, 1110, {{24, "Your matches"}});
  auto* screen = panel->AddComponent<GameDetails>();
  screen->rowTemplate = BuildGameDetailRow;
  screen->parent = list;
}

}  // namespace ludo
