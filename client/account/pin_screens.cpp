// The e-pin screens: balance and purchase requests with their notices, the order page, and the two pin lists.
#include "client/account/pin_screens.h"

#include <charconv>

#include "client/account/account_list.h"
#include "client/account/account_paths.h"
#include "client/account/no_record_found.h"
#include "client/account/pin_rows.h"
#include "client/account/report_fetch.h"
#include "client/core/user_data.h"
#include "client/lobby/message_manager.h"
#include "client/platform/device.h"
#include "client/platform/http_await.h"

namespace ludo {

using account::FetchReport;
using account::FillList;
using account::ReportRules;
namespace paths = account::paths;

namespace {

// An error answer of the service: its refusal in words.
struct Refusal {
  std::string message;
  void Map(JsonFields& f) { f("message", message); }
};

// A pin count is a whole number from 1 up in decimal digits (no sign, no spaces, no fraction); 0 otherwise.
int PinCount(const std::string& text) {
  int count = 0;
  const char* end = text.data() + text.size();
  // std::from_chars itself skips no spaces and takes no plus, but it does read a minus. "12" gives
  // 12; "-3" parses and fails the `count > 0` test; "3.5" stops at the point, so `last` is not
  // `end`; a number too large for int sets `error`.
  const auto [last, error] = std::from_chars(text.data(), end, count);
  return error == std::errc() && last == end && count > 0 ? count : 0;
}

}  // namespace

void GeneratePin::OnEnable() {
  StartRoutine("GetData", GetData());
  bindings_.Bind(generateButton.get(), [this] { OnGeneratePin(); });
}

void GeneratePin::OnDisable() {
  bindings_.Clear();
  Ready(true);  // a purchase abandoned by hiding the screen leaves the button usable
}

Routine GeneratePin::GetData() {
  auto request = account::MemberGet(paths::kEWallet);
  co_await Sent(request);
  LoadData answer;
  // The answer is read into a local record, so a failed request or an unreadable body leaves the
  // previous balance in `data` and on screen.
  if (account::Failed(*request) || !account::ReadAnswer(request->text, answer, "e-pin balance")) {
    NoRecordFound::Show();
    co_return;
  }
  data = std::move(answer);
  PopulateData();
}

void GeneratePin::PopulateData() {
  if (Text* text = netIncomeText.get()) text->text(data.netbalance);
}

void GeneratePin::OnGeneratePin() {
  InputField* field = noOfPinText.get();
  // Only a truly empty field is passed over in silence; a field holding just a space goes on to
  // PinCount, gets 0 and shows the notice.
  if (field == nullptr || field->text().empty()) return;
  const int count = PinCount(field->text());
  if (count == 0) {
    MessageManager::Show(kNotAPinCount);
    return;
  }
  // Disabled before the routine starts, so no second press can slip in while the first purchase
  // waits. GeneratePlayerPin or OnDisable enables it again.
  Ready(false);
  StartRoutine("GeneratePlayerPin", GeneratePlayerPin(count));
}

Routine GeneratePin::GeneratePlayerPin(int count) {
  // `count` was checked by OnGeneratePin and is sent as digits; `planId` is read at this moment,
  // so a change made on the component beforehand applies.
  auto request = account::FormPost(account::Address(paths::kBuyPins),
                                   {{"noofpin", std::to_string(count)}, {"planid", std::to_string(planId)}});
  co_await Sent(request);
  // Done before the answer is examined, so each of the three branches below leaves the button
  // usable.
  Ready(true);
  // The service's own words: the "msg" of its answer, or the "message" of its refusal.
  Data answer;
  // A separate record because the refusal uses another key. The same body may be read twice: first
  // for "msg", then, if that is unreadable or empty, for "message". The request's status is not
  // consulted, so a refusal with an error status can still show its words. A body that yields
  // neither ends in kErrorInApi.
  Refusal refusal;
  if (account::ReadAnswer(request->text, answer, "pin purchase") && !answer.msg.empty()) {
    MessageManager::Show(answer.msg);
  } else if (account::ReadAnswer(request->text, refusal, "pin purchase") && !refusal.message.empty()) {
    MessageManager::Show(refusal.message);
  } else {
    MessageManager::Show(kErrorInApi);
  }
}

void GeneratePin::Ready(bool ready) {
  if (Button* button = generateButton.get()) button->interactable(ready);
}

std::string ActivateID::OrderPage() { return account::Address("/activation/order?userid=", account::MemberName()); }

void ActivateID::OnEnable() {
  // Copied on every show, so the field follows what UserData holds at that time.
  SecretKey = UserData::secretKey();
  bindings_.Bind(proceedButton.get(), [this] { OnActivateid(); });
}

void ActivateID::OnDisable() { bindings_.Clear(); }

void ActivateID::OnActivateid() { Device::Default().OpenURL(OrderPage()); }

void ActivationHistory::OnEnable() {
  // FetchReport keeps a reference to `data` and a callback holding `this`, so both must live as
  // long as the routine. The `false` means an empty history still reaches PopulateData, which then
  // clears the list instead of showing the notice.
  StartRoutine("GetHistory", FetchReport(paths::kActivationHistory,
                                         ReportRules{"activation history", "Items", false}, data, &LoadData::Items,
                                         [this] { PopulateData(); }));
}

void ActivationHistory::PopulateData() {
  // The third callback argument, the row's position, goes unused because these rows have no index
  // text.
  FillList<ActivateHistoryItemList>(rowTemplate, parent.get(), data.Items, "activation history",
                                    [](ActivateHistoryItemList& row, const DataEntry& d, int) {
                                      row.name(d.name);
                                      row.date(d.date);
                                      row.planName(d.plan_name);
                                      row.remark(d.remark);
                                    });
}

void AdminFundTransfer::OnEnable() {
  // Here the answer is an object with its list under "f", so LoadData is a plain struct and
  // ReadReport picks the overload that calls ReadList; the activation history's Wrapped type picks
  // ReadWrapped.
  StartRoutine("GetDate", FetchReport(paths::kFundTransfers,
                                      ReportRules{"operator transfers", "f", false}, data_, &LoadData::f,
                                      [this] { PopulateData(); }));
}

void AdminFundTransfer::PopulateData() {
  FillList<AdminTransferItemList>(rowTemplate, parent.get(), data_.f, "operator transfers",
                                  [](AdminTransferItemList& row, const Data& d, int position) {
                                    // The index shown is the row's position in the list, not a
                                    // value from the record; the record's own `id` has its own
                                    // text below.
                                    row.index(std::to_string(position));
                                    row.noOfPin(d.noofpin);
                                    row.planid(d.planid);
                                    row.amount(d.amount);
                                    row.id(d.id);
                                    row.userId(d.userid);
                                    row.planName(d.plan_name);
                                    row.remark(d.remark);
                                    row.edate(d.edate);
                                    row.fname(d.fname);
                                  });
}

void ActivateScroll::OnEnable() { bindings_.Bind(layoutPanelButton.get(), [this] { OnOpen(); }); }

void ActivateScroll::OnDisable() { bindings_.Clear(); }

void ActivateScroll::OnOpen() {
  // The two nodes are checked separately, so a section without `parentObject` still opens and
  // closes.
  if (Node* content = panel.get()) content->SetActive(!content->activeSelf());
  if (Node* other = parentObject.get()) other->SetActive(false);
}

}  // namespace ludo
