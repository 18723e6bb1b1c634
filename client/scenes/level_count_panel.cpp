// Layout of the level counts panel: how many members the team has on each of its first five levels.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

Node* BuildLevelCountRow(Node* list) {
  using R = LevelCountItemList;
  return report_ui::ReportRow<R>(list, "LevelCountRow", {&R::indexText, &R::uidText, nullptr},
                                 {{"Level 1", &R::level1Text, "Level1Text"},
                                  {"Level 2", &R::level2Text, "Level2Text"},
                                  {"Level 3", &R::level3Text, "Level3Text"},
                                  {"Level 4", &R::level4Text, "Level4Text"},
                                  {"Level 5", &R::level5Text, "Level5Text"}});
}

}  // namespace

void BuildLevelCountPanel(Node* panel) {
  report_ui::ReportPanel<LevelCount>(panel, "LevelCounts", "Members per level", BuildLevelCountRow);
}

}  // namespace ludo
