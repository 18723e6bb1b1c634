// The wallet's balances and the withdrawal request with its answer.
#include "client/account/income_wallet_summary.h"

#include <cctype>
#include <charconv>
#include <string_view>

#include "client/account/account_paths.h"
#include "client/account/account_request.h"
#include "client/account/no_record_found.h"
#include "client/lobby/message_manager.h"
#include "client/platform/http_await.h"

namespace ludo {
namespace {

// Turns the withdraw button back on when the request's routine ends, however it ends.
class WithdrawingFlag {
 public:
  // Both references are written again in the destructor, so the flag and the weak button must
  // outlive this object. In OnAmountWithdraw they are members of the component that runs the
  // routine.
  WithdrawingFlag(bool& flag, const Weak<Button>& button) : flag_(flag), button_(button) {
    flag_ = true;
    if (Button* b = button_.get()) b->interactable(false);
  }
  ~WithdrawingFlag() {
    flag_ = false;
    // The button is looked up afresh instead of being kept from the constructor, so one that has
    // gone during the wait is skipped.
    if (Button* b = button_.get()) b->interactable(true);
  }
  WithdrawingFlag(const WithdrawingFlag&) = delete;
  WithdrawingFlag& operator=(const WithdrawingFlag&) = delete;

 private:
  bool& flag_;
  const Weak<Button>& button_;
};

}  // namespace

// The keys differ by case: "userID" and "UserID", like "status" and "Status", fill separate
// fields, so their spelling must stay exact.
void IncomeWalletSummary::WalletData::Map(JsonFields& f) {
  f("userID", userID);
  f("requestAmt", requestAmt);
  f("TDS", TDS);
  f("adminCharge", adminCharge);
  f("withdrawAmt", withdrawAmt);
  f("type", type);
  f("date", date);
  f("status", status);
  f("paidDate", paidDate);
  f("paidAmt", paidAmt);
  f("totalIncome", totalIncome);
  f("totalWithdraw", totalWithdraw);
  f("netIncome", netIncome);
  f("fname", fname);
  f("shoppingcharge", shoppingcharge);
  f("othercharge", othercharge);
  f("remark", remark);
  f("requestdate", requestdate);
  f("UserID", UserID);
  f("Name", Name);
  f("AcHolderName", AcHolderName);
  f("BankName", BankName);
  f("AccNo", AccNo);
  f("Status", Status);
  f("ActiveDate", ActiveDate);
  f("InactiveDate", InactiveDate);
  f("branch", branch);
  f("ifsc", ifsc);
}

void IncomeWalletSummary::OnEnable() {
  StartRoutine("GetWalletData", GetWalletData());
  bindings_.Bind(withdrawButton.get(), [this] { OnWithdraw(); });
}

void IncomeWalletSummary::OnDisable() { bindings_.Clear(); }

Routine IncomeWalletSummary::GetWalletData() {
  auto request = account::MemberGet(account::paths::kWalletBalance);
  co_await Sent(request);
  // The body is read whatever the outcome: a refusal's JSON has no balance, a failed transfer's empty body is
  // no JSON at all and shows nothing.
  nlohmann::json tree;
  if (!account::ParseAnswer(request->text, tree, "wallet")) co_return;
  LoadWalletData record;
  // The key is checked before the mapping, and the mapping fills a local record. Either failure
  // therefore leaves `data` and the figures on screen as they were.
  if (!account::Holds(tree, "balance", "wallet") || !FromJson(tree, record, "wallet")) {
    NoRecordFound::Show();
    co_return;
  }
  data = std::move(record);
  PopulateData();
}

// Works on a view of the text, so trimming copies nothing. " +250 " is cut to "+250", then "250",
// and gives 250.
std::optional<int> IncomeWalletSummary::ParseAmount(const std::string& text) {
  std::string_view s = text;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so one plus is dropped by hand; "++5" still
  // fails.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int amount = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), amount);
  // `error` covers text without digits and values beyond int. The `end` test refuses leftovers, as
  // in "12.5", where reading stops at the point. "-5" parses in full and falls to the last test.
  if (s.empty() || error != std::errc() || end != s.data() + s.size() || amount <= 0) return std::nullopt;
  return amount;
}

void IncomeWalletSummary::OnWithdraw() {
  if (withdrawing_) return;  // one request at a time: the button is off until the answer
  InputField* field = withdrawalAmountText.get();
  if (field == nullptr) return;
  if (std::optional<int> amount = ParseAmount(field->text()))
    StartRoutine("OnAmountWithdraw", OnAmountWithdraw(*amount));
}

Routine IncomeWalletSummary::OnAmountWithdraw(int amount) {
  // As a local of the coroutine it lives across the wait below, so the flag and the button stay
  // set until the answer has been dealt with.
  WithdrawingFlag busy(withdrawing_, withdrawButton);
  auto request = account::FormPost(account::Address(account::paths::kWithdraw),
                                   {{"userid", account::MemberName()}, {"requestAmt", std::to_string(amount)}});
  co_await Sent(request);
  // The raw text is searched before the outcome is looked at, so a refusal sent with an error
  // status still shows its own words. The match is case-sensitive.
  if (request->text.find("Sorry") != std::string::npos) {
    MessageManager::Show(account::NoticeText(request->text));
    co_return;
  }
  LoadWalletData record;
  if (account::Failed(*request) || !account::ReadAnswer(request->text, record, "withdrawal", "balance")) {
    NoRecordFound::Show();
    co_return;
  }
  // The answer carries a whole new balance record, so the screen is refreshed without a second
  // fetch.
  data = std::move(record);
  PopulateData();
}

void IncomeWalletSummary::PopulateData() {
  totalIncome(data.balance.totalIncome);
  netIncome(data.balance.netIncome);
  totalWithdraw(data.balance.totalWithdraw);
}

}  // namespace ludo
