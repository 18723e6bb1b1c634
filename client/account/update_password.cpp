// The password change screen's checks, its request and the answer shown as a notice.
#include "client/account/update_password.h"

#include "client/account/account_request.h"
#include "client/account/no_record_found.h"
#include "client/account/password_change.h"
#include "client/account/text_property.h"
#include "client/lobby/message_manager.h"
#include "client/platform/http_await.h"

namespace ludo {
void UpdatePassword::OnEnable() {
  if (InputField* name = usernameText.get()) {
    name->text(account::MemberName());
    name->interactable(false);
  }
  bindings_.Bind(confirmButton.get(), [this] { OnUpdatePassword(); });
}

void UpdatePassword::OnDisable() { bindings_.Clear(); }

void UpdatePassword::OnUpdatePassword() {
  const struct {
    const Weak<InputField>& field;
    const char* message;
  } checks[] = {{usernameText, "Enter Username"},
                {oldPasswordText, "Enter oldPassword"},
                {newPasswordText, "Enter newPassword"},
                {confirmPasswordText, "Enter confirmPassword"}};
  for (const auto& check : checks) {
    if (TextOf(check.field).empty()) {
      MessageManager::Show(check.message);
      return;
    }
  }
  if (TextOf(confirmPasswordText) != TextOf(newPasswordText)) {
    MessageManager::Show(account::kPasswordsDiffer);
    return;
  }
  StartRoutine("updatePassword", updatePassword());
}

Routine UpdatePassword::updatePassword() {
  auto request = account::PasswordChange(TextOf(oldPasswordText), TextOf(newPasswordText));
  co_await Sent(request);
  // The service's answer, success or refusal, is what the member reads; no answer at all is the failure notice.
  if (request->text.empty())
    NoRecordFound::Show();
  else
    MessageManager::Show(account::NoticeText(request->text));
}

}  // namespace ludo
