// Layout of the level income panel: what the member earned from each entry fee paid in the team.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

// The answer is the direct members' list: each row is a direct member (its name and id are those of the member
// the income came through, so they are shown once) with the income earned through it and its join date.
Node* BuildLevelIncomeRow(Node* list) {
  using R = LevelIncomeitemList;
  return report_ui::ReportRow<R>(list, "LevelIncomeRow", {&R::indexText, &R::fromNameText, &R::incomeText},
                                 {{"Member ID", &R::fromIdText, "FromIdText"},
                                  {"Level", &R::levelText, "LevelText"},
                                  {"Joined", &R::dateText, "DateText"}});
}

}  // namespace

void BuildLevelIncomePanel(Node* panel) {
  report_ui::ReportPanel<LevelIncome>(panel, "LevelIncome", "Team income", BuildLevelIncomeRow);
}

}  // namespace ludo
