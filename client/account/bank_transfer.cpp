// The withdrawal history's request and its rows.
#include "client/account/bank_transfer.h"

#include "client/account/account_list.h"
#include "client/account/account_paths.h"
#include "client/account/account_request.h"
#include "client/account/no_record_found.h"
#include "client/platform/http_await.h"

namespace ludo {

void BankTransfer::LoadData::Map(JsonFields& f) {
  f("userID", userID);
  f("requestAmt", requestAmt);
  f("fname", fname);
  f("status", status);
  f("requestdate", requestdate);
}

Routine BankTransfer::GetGameDetails() {
  auto request = account::MemberGet(account::paths::kWithdrawalHistory);
  co_await Sent(request);
  Data record;
  if (account::Failed(*request) || !account::ReadList(request->text, record, "withdrawal history", "w")) {
    NoRecordFound::Show();
    co_return;
  }
  data = std::move(record);
  PopulateData();
}

void BankTransfer::PopulateData() {
  if (Node* hint = emptyHint.get()) hint->SetActive(data.w.empty());
  account::FillList<BankTransferItemList>(
      rowTemplate, parent.get(), data.w, "withdrawal history",
      [](BankTransferItemList& row, const LoadData& element, int position) {
        row.index(std::to_string(position));
        row.userId(element.userID);
        row.amount(element.requestAmt);
        row.reqDate(element.requestdate);
        row.name(element.fname);
        row.status(element.status);
      });
}

}  // namespace ludo
