// IncomeWalletSummary: the wallet: total income, net income and total withdrawn, and a withdrawal request.
#pragma once

#include <optional>
#include <string>

#include "client/account/text_property.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/input_field.h"
#include "client/platform/json_mapper.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class IncomeWalletSummary : public Component {
 public:
  // The wallet answer's figures. The answer's one-time-password fields ("otp", "hdnotp") have no field here,
  // so they are never read, kept, shown or logged.
  struct WalletData {
    std::string userID, requestAmt, TDS, adminCharge, withdrawAmt, type, date, status, paidDate, paidAmt, totalIncome,
        totalWithdraw, netIncome, fname, shoppingcharge, othercharge, remark, requestdate, UserID, Name,
        AcHolderName, BankName, AccNo, Status, ActiveDate, InactiveDate, branch, ifsc;
    void Map(JsonFields& f);
  };
  struct LoadWalletData {
    WalletData balance;
    void Map(JsonFields& f) { f("balance", balance); }
  };

  Weak<Text> totalIncomeText, netIncomeText, totalWithdrawText;
  Weak<InputField> withdrawalAmountText;
  Weak<Button> withdrawButton;
  TextProperty totalIncome{totalIncomeText}, netIncome{netIncomeText}, totalWithdraw{totalWithdrawText};
  LoadWalletData data;

  // Fetches and shows the balances.
  Routine GetWalletData();
  // Sends one withdrawal of the typed amount when it is a positive whole number; the button stays off until the
  // answer has been handled, so one press sends one request.
  void OnWithdraw();
  Routine OnAmountWithdraw(int amount);
  void PopulateData();

  // The typed amount when it is a whole number in the 32-bit range above zero (sign and surrounding white space
  // allowed), else none.
  static std::optional<int> ParseAmount(const std::string& text);

  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
  bool withdrawing_ = false;
};

}  // namespace ludo
