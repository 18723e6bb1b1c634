// The bank screen's fetch, its update and its password change; failures show the "no record" notice.
#include "client/account/update_bank_detail.h"

#include "client/account/account_paths.h"
#include "client/account/account_request.h"
#include "client/account/no_record_found.h"
#include "client/account/password_change.h"
#include "client/account/text_property.h"
#include "client/lobby/message_manager.h"
#include "client/platform/http_await.h"
#include "client/platform/log.h"

namespace ludo {
namespace {

// Loads the bank details into the input fields when the screen is shown, and sends edits and
// password changes back. Each button handler checks the fields first and starts a routine only if
// they pass; the routine builds its request, waits for the answer and passes it to Report. The
// input fields hold the working values: data keeps the last details fetched, and an update does
// not write to it.
void SetText(const Weak<InputField>& field, const std::string& text) {
  if (InputField* f = field.get()) f->text(text);
}

// The update's outcome goes to the debug log by its status alone (the body may repeat account data); a failure
// is shown.
void Report(const HttpRequest& request, const char* what) {
  // Gives, for example, "password change: answered with status 200".
  Log(std::string(what) + ": answered with status " + std::to_string(request.responseCode));
  if (account::Failed(request)) NoRecordFound::Show();
}

}  // namespace

// The strings are the keys looked up in the answer; updateBankData sends its form under the same
// five names.
void UpdateBankDetail::LoadData::Map(JsonFields& f) {
  f("AccountNumber", AccountNumber);
  f("HolderName", HolderName);
  f("IFSC", IFSC);
  f("BankName", BankName);
  f("BranchName", BranchName);
}

void UpdateBankDetail::OnEnable() {
  bindings_.Bind(bankDetailUpdate.get(), [this] { OnUpdatebankDetail(); });
  bindings_.Bind(passwordUpdate.get(), [this] { OnUpdatePassword(); });
  StartRoutine("GetBankDetails", GetBankDetails());
}

void UpdateBankDetail::OnDisable() { bindings_.Clear(); }

Routine UpdateBankDetail::GetBankDetails() {
  auto request = account::MemberGet(account::paths::kBankDetails);
  co_await Sent(request);
  // Read into a local record, so a failed request or an unreadable answer leaves data and the
  // fields as they were.
  LoadData record;
  // The order matters: the body is read only when the request itself did not fail.
  if (account::Failed(*request) || !account::ReadAnswer(request->text, record, "bank details")) {
    NoRecordFound::Show();
    co_return;
  }
  data = std::move(record);
  PopulateData();
}

void UpdateBankDetail::PopulateData() {
  SetText(AccountNumber, data.AccountNumber);
  SetText(HolderName, data.HolderName);
  SetText(IFSC, data.IFSC);
  SetText(BankName, data.BankName);
  SetText(BranchName, data.BranchName);
}

void UpdateBankDetail::OnUpdatebankDetail() {
  // One empty field stops the update without a notice. The list holds pointers so that the members
  // themselves are checked, not copies.
  for (const Weak<InputField>* field : {&AccountNumber, &HolderName, &IFSC, &BankName, &BranchName})
    if (TextOf(*field).empty()) return;
  StartRoutine("updateBankData", updateBankData());
}

Routine UpdateBankDetail::updateBankData() {
  // The field texts are copied into the form before the wait, so typing during the transfer does
  // not alter what is sent.
  auto request = account::FormPost(account::Address(account::paths::kUpdateBankDetails, account::MemberName()),
                                   {{"AccountNumber", TextOf(AccountNumber)},
                                    {"HolderName", TextOf(HolderName)},
                                    {"IFSC", TextOf(IFSC)},
                                    {"BankName", TextOf(BankName)},
                                    {"BranchName", TextOf(BranchName)}});
  co_await Sent(request);
  Report(*request, "bank details update");
}

void UpdateBankDetail::OnUpdatePassword() {
  const std::string oldText = TextOf(oldPassword), newText = TextOf(newPassword);
  if (oldText.empty() || newText.empty() || TextOf(confirmPassword).empty()) return;
  // Differing passwords get a notice, while an empty field above ends the attempt silently.
  if (newText != TextOf(confirmPassword)) {
    MessageManager::Show(account::kPasswordsDiffer);
    return;
  }
  StartRoutine("updatePassword", updatePassword());
}

Routine UpdateBankDetail::updatePassword() {
  // The confirmation is not sent; it serves only the comparison in OnUpdatePassword.
  auto request = account::PasswordChange(TextOf(oldPassword), TextOf(newPassword));
  co_await Sent(request);
  Report(*request, "password change");
}

}  // namespace ludo
