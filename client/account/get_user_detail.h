// GetUserDetail: the dashboard: account facts, income and team totals, and the member's referral link.
#pragma once

#include <string>

#include "client/account/text_property.h"
#include "client/platform/button.h"
#include "client/platform/component.h"
#include "client/platform/json_mapper.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

class GetUserDetail : public Component {
 public:
  // The dashboard answer's figures, every one a text.
  struct Data {
    std::string LevelIncome, WithdrawIncome, NetIncome, TotalIncome, TotalTeam, TotalDirect, hreferral, UserID,
        Username, Email, Mobile, DOJ, PackageName, PackageAmount, DateofActivate, IDType;
    void Map(JsonFields& f);
  };
  struct UerDetail {
    Data income;
    void Map(JsonFields& f) { f("income", income); }
  };

  std::string SecretKey;  // this screen's copy of the API key (the API key when left empty)
  Weak<Text> userIdText, usernameText, emailText, mobileText, dOJText, packageNameText, packageAmountText,
      dateOfActivateText, hrefText, levelIncomeText, withdrawincomeText, netIncomeText, totalincomeText,
      totalTeamText, totalDirectText;
  Weak<Button> refralLink;

  TextProperty userId{userIdText}, username{usernameText}, email{emailText}, mobile{mobileText}, dOJ{dOJText},
      packageName{packageNameText}, packageAmount{packageAmountText}, dataOfActivation{dateOfActivateText},
      href{hrefText}, levelIncome{levelIncomeText}, WithdrawIncome{withdrawincomeText}, netIncome{netIncomeText},
      totalIncome{totalincomeText}, totalTeam{totalTeamText}, totalDirect{totalDirectText};

  // Fetches the dashboard and shows its figures.
  Routine GetUser();
  // Opens the referral link in the system browser; an empty link does nothing.
  void OnRefClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  ButtonBindings bindings_;
};

}  // namespace ludo
