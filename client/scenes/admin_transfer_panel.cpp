// Layout of the pin transfers panel: the pins an operator transferred to the member.
#include "client/account/pin_rows.h"
#include "client/account/pin_screens.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

// Describes one transfer row as a table of captions, member pointers and node names, which the
// shared report helpers turn into widgets. The panel builder passes the row function on as a
// callback, so rows are built through ReportPanel.
Node* BuildAdminTransferRow(Node* list) {
  using R = AdminTransferItemList;
  // Each member pointer names the field of the row component that belongs to that entry, so a new
  // column needs a matching field in AdminTransferItemList.
  return report_ui::ReportRow<R>(list, "TransferRow", {&R::indextext, &R::planNameText, &R::amountText},
                                 {{"Pins", &R::pinText, "PinText"},
                                  {"Plan", &R::planIdText, "PlanIdText"},
                                  {"Transfer", &R::idText, "IdText"},
                                  {"Member ID", &R::useridText, "UserIdText"},
                                  {"From", &R::fnameText, "FnameText"},
                                  {"Date", &R::edateText, "EdateText"},
                                  {"Remark", &R::remarkText, "RemarkText"}});
}

}  // namespace

void BuildAdminTransferPanel(Node* panel) {
  report_ui::ReportPanel<AdminFundTransfer>(panel, "AdminTransfers", "Pins sent to you", BuildAdminTransferRow);
}

}  // namespace ludo
