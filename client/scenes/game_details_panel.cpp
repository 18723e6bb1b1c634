// Layout of the game details panel: the member's money matches with their pools and outcomes.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

// Describes one match as a heading of row number, name and status with seven captioned fields
// below it.
Node* BuildGameDetailRow(Node* list) {
  using R = GameDetailItemList;
  // userIdText and uIdText are two separate fields with nearly the same name; swapping them would
  // still compile and show the wrong value under each caption.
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
  // ReportPanel receives the row builder as a function, and this list needs no controls of its
  // own.
  report_ui::ReportPanel<GameDetails>(panel, "GameDetails", "Your matches", BuildGameDetailRow);
}

}  // namespace ludo
