// UpdateBankDetail: the bank account withdrawals are paid to, shown from the service and sent back, and a short
// password change on the same screen.
#pragma once

#include <string>

#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/json_mapper.h"
#include "client/platform/object.h"

namespace ludo {

class UpdateBankDetail : public Component {
 public:
  struct LoadData {
    std::string AccountNumber, HolderName, IFSC, BankName, BranchName;
    void Map(JsonFields& f);
  };

  Weak<InputField> AccountNumber, HolderName, IFSC, BankName, BranchName;
  Weak<Button> bankDetailUpdate;
  Weak<InputField> oldPassword, newPassword, confirmPassword;
  Weak<Button> passwordUpdate;
  LoadData data;

  // Fetches the stored bank details (each time the screen is shown) into the fields.
  Routine GetBankDetails();
  void PopulateData();
  // Sends the five fields when none is empty.
  void OnUpdatebankDetail();
  Routine updateBankData();
  // Sends the password change when the three fields are filled and the two new passwords agree.
  void OnUpdatePassword();
  Routine updatePassword();

  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

}  // namespace ludo
