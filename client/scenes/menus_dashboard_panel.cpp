// The dashboard panel: income and team figures, the account facts and the referral link.
#include "client/account/get_user_detail.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo {

// Lays out three cards under one GetUserDetail component and gives it the labels to fill and the
// referral button. The income and team cards take their labels from figure rows by position, so
// the order of captions and assignments must agree. The account card is driven by a table that
// pairs a label's name and caption with the component member that receives it. Cards are stacked
// with gaps of 16, so a change in one card's height shifts the start of those below.
void BuildDashboardPanel(Node* panel) {
  namespace colors = ui::colors;
  auto* screen = panel->AddComponent<GetUserDetail>();
  Node* income = menu_ui::Card(panel, "IncomeCard", 20, 240, "Income");
  auto money = menu_ui::FigureRow(income, 70, {{"TotalIncomeText", "Total income"},
                                               {"NetIncomeText", "Net income"},
                                               {"WithdrawIncomeText", "Withdrawn"}});
  screen->totalincomeText = money[0];
  screen->netIncomeText = money[1];
  screen->withdrawincomeText = money[2];
  // The figures' captions end at 70 + 58 + 34 = 162, so this line fits below them and ends at 228
  // in the card of 240.
  screen->levelIncomeText = menu_ui::DetailLine(income, "LevelIncomeText", 176, "Level income", true);

  Node* team = menu_ui::Card(panel, "TeamCard", 276, 180, "Team");
  auto members = menu_ui::FigureRow(team, 70, {{"TotalTeamText", "Team members"}, {"TotalDirectText", "Direct members"}});
  screen->totalTeamText = members[0];
  screen->totalDirectText = members[1];

  Node* facts = menu_ui::Card(panel, "AccountCard", 472, 660, "Account");
  struct Line {
    const char* name;
    const char* caption;
    // A pointer to a member names the slot without needing an object, so the table can be written
    // apart from `screen`.
    Weak<Text> GetUserDetail::*label;
  };
  const Line lines[] = {{"UserIdText", "Member ID", &GetUserDetail::userIdText},
                        {"UsernameText", "User name", &GetUserDetail::usernameText},
                        {"EmailText", "E-mail", &GetUserDetail::emailText},
                        {"MobileText", "Mobile", &GetUserDetail::mobileText},
                        {"DOJText", "Joined", &GetUserDetail::dOJText},
                        {"PackageNameText", "Package", &GetUserDetail::packageNameText},
                        {"PackageAmountText", "Package amount", &GetUserDetail::packageAmountText},
                        {"DateOfActivateText", "Activated", &GetUserDetail::dateOfActivateText},
                        {"HrefText", "Referral link", &GetUserDetail::hrefText}};
  float y = 72;
  for (const Line& line : lines) {
    // The member pointer is applied to the component here, which stores the new label in the slot
    // the table row names.
    screen->*line.label = menu_ui::DetailLine(facts, line.name, y, line.caption);
    // A line is 52 high, so 54 leaves a gap of 2. Nine lines end the run at 72 + 9 * 54 = 558,
    // just above the button at 570; a tenth would run into it.
    y += 54;
  }
  screen->refralLink = ui::RoundButton(facts, "ReferralButton", 24, 570, menu_ui::kContentWidth - 48, 72,
                                       "Open referral link", colors::kBlue, colors::kText, 28);
}

}  // namespace ludo
