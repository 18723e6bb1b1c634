// Layout of the pin transfers panel: the pins an operator transferred to the member.
#include "client/account/pin_rows.h"
#include "client/account/pin_screens.h"
#include "client/scenes/menu_kit.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

Node* BuildAdminTransferRow(Node* list) {
  using R = AdminTransferItemList;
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
  Node* list = menu_ui::List(panel, "AdminTransfers", 24, 1110, {{24, "Pins sent to you"}});
  auto* screen = panel->AddComponent<AdminFundTransfer>();
  screen->rowTemplate = BuildAdminTransferRow;
  screen->parent = list;
}

}  // namespace ludo
