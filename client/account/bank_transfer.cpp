// The withdrawal history's request and its rows.
#include "client/account/bank_transfer.h"

#include "client/account/account_list.h"
#include "client/account/account_paths.h"
#include "client/account/report_fetch.h"

namespace ludo {

// Fetches the member's withdrawal history and shows it as list rows. GetGameDetails gives
// FetchReport the path, the answer's list key and the place in `data` to fill, with PopulateData
// as the callback that draws from `data`. The JSON key "w" appears both in Data's mapping and in
// the report rules, so the two must change together.
void BankTransfer::LoadData::Map(JsonFields& f) {
  f("userID", userID);
  f("requestAmt", requestAmt);
  f("fname", fname);
  f("status", status);
  f("requestdate", requestdate);
}

Routine BankTransfer::GetGameDetails() {
  return account::FetchReport(account::paths::kWithdrawalHistory, account::ReportRules{"withdrawal history", "w", false},
                              data, &Data::w, [this] { PopulateData(); });
}

void BankTransfer::PopulateData() {
  if (Node* hint = emptyHint.get()) hint->SetActive(data.w.empty());
  account::FillList<BankTransferItemList>(
      rowTemplate, parent.get(), data.w, "withdrawal history",
      [](BankTransferItemList& row, const LoadData& element, int position) {
        // The row number is the position FillList passes in, not a value from the answer.
        row.index(std::to_string(position));
        row.userId(element.userID);
        row.amount(element.requestAmt);
        row.reqDate(element.requestdate);
        row.name(element.fname);
        row.status(element.status);
      });
}

}  // namespace ludo
