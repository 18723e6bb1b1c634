// Layout of the activation history panel: the member's past activations with their plans.
#include "client/account/pin_rows.h"
#include "client/account/pin_screens.h"
#include "client/scenes/report_row.h"

namespace ludo {

namespace {

Node* BuildActivationHistoryRow(Node* list) {
  using R = ActivateHistoryItemList;
  return report_ui::ReportRow<R>(list, "ActivationRow", {nullptr, &R::nameText, &R::planNameText},
                                 {{"Date", &R::dateText, "DateText"}, {"Remark", &R::remarkText, "RemarkText"}});
}

}  // namespace

void BuildActivationHistoryPanel(Node* panel) {
  report_ui::ReportPanel<ActivationHistory>(panel, "ActivationHistory", "Your activations", BuildActivationHistoryRow);
}

}  // namespace ludo
