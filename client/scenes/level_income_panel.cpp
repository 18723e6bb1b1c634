// Layout of the level income panel: what the member earned from each entry fee paid in the team.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

Node* BuildLevelIncomeRow(Node* list) {
  using R = LevelIncomeitemList;
  return report_ui::ReportRow<R>(list, "LevelIncomeRow", {&R::indexText, &R::fromNameText, &R::incomeText},
                                 {{"From member", &R::fromIdText, "FromIdText"},
                                  {"Level", &R::levelText, "LevelText"},
                                  {"Paid to", &R::nametext, "NameText"},
                                  {"Member ID", &R::userIdText, "UserIdText"},
                                  {"Date", &R::dateText, "DateText"}});
}

}  // namespace

void BuildLevelIncomePanel(Node* panel) {
  Node* list = menu_ui::List(panel, "LevelIncome", 24, 1110, {{24, "Team income"}});
  auto* screen = panel->AddComponent<LevelIncome>();
  screen->rowTemplate = BuildLevelIncomeRow;
  screen->parent = list;
}

}  // namespace ludo
