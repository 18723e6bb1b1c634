// UpdatePassword: the password change screen: it checks its fields with messages and shows the service's answer.
#pragma once

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/object.h"

namespace ludo {

class UpdatePassword : public Component {
 public:
  // The member whose password changes: the logged-in member, shown and not editable.
  Weak<InputField> usernameText;
  Weak<InputField> oldPasswordText, newPasswordText, confirmPasswordText;
  Weak<Button> confirmButton;

  // The first failed check shows its message ("Enter Username", "Enter oldPassword", "Enter newPassword",
  // "Enter confirmPassword", "Password Should be same"); when all pass the change is sent.
  void OnUpdatePassword();
  Routine updatePassword();

  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

}  // namespace ludo
