// The wallet panel (balances and the withdrawal request) and the withdrawal history panel.
#include "client/account/bank_transfer.h"
#include "client/account/income_wallet_summary.h"
#include "client/platform/engine.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/ui_kit.h"

namespace ludo {
namespace {

namespace colors = ui::colors;

// Builds the wallet's balance and withdrawal cards and the history list, giving their labels,
// field and button to the account components. The wallet's labels exist from the start, while
// history rows come from a function handed to BankTransfer. A row's cells and the list's column
// heads are placed separately by x, so they have to be kept in line by hand.
constexpr float kRowHeight = 84;

// Makes one hidden row and stores its labels in the row's own BankTransferItemList, so a filler
// can reach them through that component. The columns run from 12 to 656 of the 664 available, so
// widening one means moving those after it.
Node* BuildHistoryRow(Node* list) {
  Node* row = menu_ui::Row(list, "WithdrawalRow", kRowHeight);
  auto* item = row->AddComponent<BankTransferItemList>();
  item->indexText = menu_ui::Cell(row, "IndexText", 12, 50, kRowHeight, 24, HAlign::Center);
  item->indexText->color(colors::kGold);
  // Name and member id share this column, stacked in one node: the name from 8 to 48 and the id
  // from 44 to 76 of the row's 84.
  Node* who = AddNode(row, "Member", 70, 0, 200, kRowHeight);
  item->nameText = ui::Label(who, "NameText", 0, 8, 200, 40, "", 25, colors::kText, HAlign::Left, true);
  item->userIdText = ui::Label(who, "UserIdText", 0, 44, 200, 32, "", 20, colors::kMuted);
  item->amountText = menu_ui::Cell(row, "AmountText", 280, 110, kRowHeight, 26, HAlign::Right);
  item->reqDateText = menu_ui::Cell(row, "ReqDateText", 404, 130, kRowHeight, 21);
  // "YYYY-MM-DD HH:MM:SS" is wider than the column: the day above the time, both whole.
  item->reqDateText->overflow(TextOverflow::Wrap);
  item->statusText = menu_ui::Cell(row, "StatusText", 540, 116, kRowHeight, 22, HAlign::Center);
  return row;
}

}  // namespace

void BuildWalletPanel(Node* panel) {
  auto* screen = panel->AddComponent<IncomeWalletSummary>();
  Node* balances = menu_ui::Card(panel, "BalanceCard", 20, 190, "Balances");
  auto figures = menu_ui::FigureRow(balances, 74, {{"TotalIncomeText", "Total income"},
                                                   {"NetIncomeText", "Net income"},
                                                   {"TotalWithdrawText", "Withdrawn"}});
  // The indexes follow the order of the captions above; reordering one without the other would
  // show a sum under the wrong caption.
  screen->totalIncomeText = figures[0];
  screen->netIncomeText = figures[1];
  screen->totalWithdrawText = figures[2];

  Node* withdraw = menu_ui::Card(panel, "WithdrawCard", 230, 380, "Request a withdrawal");
  Text* hint = ui::Label(withdraw, "WithdrawHint", 28, 70, menu_ui::kContentWidth - 56, 70,
                         "Whole amounts of your net income, paid to your bank account once approved.", 23,
                         colors::kMuted);
  // The sentence is too long for one line at this size, so it wraps within its 70 high box, which
  // ends at 140, above the field at 150.
  hint->overflow(TextOverflow::Wrap);
  screen->withdrawalAmountText =
      menu_ui::FormField(withdraw, "WithdrawalAmountField", 24, 150, menu_ui::kContentWidth - 48, "Amount",
                         "Enter the amount");
  screen->withdrawButton = ui::RoundButton(withdraw, "WithdrawButton", 24, 280, menu_ui::kContentWidth - 48, 80,
                                           "WITHDRAW", colors::kGreen, colors::kText, 32);
}

void BuildWithdrawalHistoryPanel(Node* panel) {
  auto* screen = panel->AddComponent<BankTransfer>();
  // The heads use the x of the cells where text is left-aligned; Amount and Status are shifted by
  // 20 because their cells align right and centre.
  screen->parent = menu_ui::List(panel, "WithdrawalHistory", 20, 1120,
                                 {{12, "#"}, {70, "Member"}, {300, "Amount"}, {404, "Requested"}, {560, "Status"}});
  // The function itself is stored, not called, so building the panel creates no rows.
  screen->rowTemplate = BuildHistoryRow;
  Text* hint = ui::Label(panel, "NoWithdrawalsText", menu_ui::kMargin, 200, menu_ui::kContentWidth, 60,
                         "No withdrawal requests yet.", 28, colors::kMuted, HAlign::Center);
  // The hint starts hidden, so it does not claim an empty history before BankTransfer, which
  // receives its node, has a result. It is a child of the panel, not of the list, and so is not
  // one of the rows.
  hint->node()->SetActive(false);
  screen->emptyHint = hint->node();
}

}  // namespace ludo
