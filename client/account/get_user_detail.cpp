// The dashboard's request, the figures it shows and the referral button.
#include "client/account/get_user_detail.h"

#include "client/account/account_paths.h"
#include "client/account/account_request.h"
#include "client/account/no_record_found.h"
#include "client/core/user_data.h"
#include "client/platform/device.h"
#include "client/platform/http_await.h"

namespace ludo {

// Fetches the dashboard's figures, writes them to the screen's texts and opens the referral link
// on a button press. Awake settles the API key before GetUser sends it. The parsed record lives
// only as long as GetUser runs, so OnRefClick takes the link from the `href` text that GetUser
// filled.
void GetUserDetail::Data::Map(JsonFields& f) {
  f("LevelIncome", LevelIncome);
  f("WithdrawIncome", WithdrawIncome);
  f("NetIncome", NetIncome);
  f("TotalIncome", TotalIncome);
  f("TotalTeam", TotalTeam);
  f("TotalDirect", TotalDirect);
  f("hreferral", hreferral);
  f("UserID", UserID);
  f("Username", Username);
  f("Email", Email);
  f("Mobile", Mobile);
  f("DOJ", DOJ);
  f("PackageName", PackageName);
  f("PackageAmount", PackageAmount);
  f("DateofActivate", DateofActivate);
  f("IDType", IDType);
}

void GetUserDetail::Awake() {
  // A key already set on the component wins. The copy is made once, so a later change of the key
  // in UserData does not reach this screen.
  if (SecretKey.empty()) SecretKey = UserData::secretKey();
}

void GetUserDetail::OnEnable() {
  StartRoutine("GetUser", GetUser());
  bindings_.Bind(refralLink.get(), [this] { OnRefClick(); });
}

void GetUserDetail::OnDisable() { bindings_.Clear(); }

Routine GetUserDetail::GetUser() {
  auto request = account::MemberGet(account::paths::kDashboard, SecretKey);
  co_await Sent(request);
  UerDetail record;
  // Requiring "income" keeps an answer without it, such as a bare message, from being shown as a
  // dashboard of blanks. On failure the routine stops before touching the texts.
  if (account::Failed(*request) || !account::ReadAnswer(request->text, record, "dashboard", "income")) {
    NoRecordFound::Show();
    co_return;
  }
  const Data& d = record.income;
  userId(d.UserID);
  username(d.Username);
  email(d.Email);
  mobile(d.Mobile);
  dOJ(d.DOJ);
  packageName(d.PackageName);
  packageAmount(d.PackageAmount);
  dataOfActivation(d.DateofActivate);
  href(d.hreferral);
  levelIncome(d.LevelIncome);
  WithdrawIncome(d.WithdrawIncome);
  netIncome(d.NetIncome);
  totalIncome(d.TotalIncome);
  totalTeam(d.TotalTeam);
  totalDirect(d.TotalDirect);
}

void GetUserDetail::OnRefClick() {
  // The button is bound while the fetch may still be running, so a press can come before there is
  // a link.
  if (!href().empty()) Device::Default().OpenURL(href());
}

}  // namespace ludo
