// Layout of the level counts panel: how many members the team has on each of its first five levels.
#include "client/account/team_reports.h"
#include "client/account/team_rows.h"
#include "client/scenes/menu_kit.h"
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
  Node* list = menu_ui::List(panel, "LevelCounts", 24, 1110, {{24, "Members per level"}});
  auto* screen = panel->AddComponent<LevelCount>();
  screen->rowTemplate = BuildLevelCountRow;
  screen->parent = list;
}

}  // namespace ludo
