// Layout of the downline panel: every member below the member in the team, level by level.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

Node* BuildDownlineRow(Node* list) {
  using R = DownlineItemList;
  return report_ui::ReportRow<R>(list, "DownlineRow", {&R::indexText, &R::nameText, &R::statusText},
                                 {{"Member ID", &R::userIdText, "UserIdText"},
                                  {"Level", &R::levelText, "LevelText"},
                                  {"Sponsor", &R::sponserIdText, "SponsorIdText"},
                                  {"Registered", &R::regDateText, "RegDateText"},
                                  {"Activated", &R::activateDateText, "ActiveDateText"},
                                  {"Last played", &R::dateText, "DateText"}});
}

}  // namespace

void BuildDownlinePanel(Node* panel) {
  report_ui::ReportPanel<Downline>(panel, "Downline", "Your whole team", BuildDownlineRow);
}

}  // namespace ludo
