// Wallet figures: one statement over the member's row and its ledger; the record with its thirty fields.
#include "server/account/wallet_figures.h"

#include <string>

#include "server/account/account_error.h"
#include "server/store/income_reasons.h"

namespace ludo::server::account {

// Reads a member's balance and ledger sums, and lays them out as the wallet record. A single
// statement gets the figures, so they belong to one state of the database; it runs on a plain
// reader or on the writer's connection inside a transaction. Reserves are negative ledger entries
// and returns positive ones, hence the negated sum, and COALESCE turns the null sum of a member
// without entries into 0.
WalletFigures ReadWalletFigures(store::SqliteConnection& reader, std::int64_t member_id) {
  auto s = reader.Prepared(
      "SELECT m.amount, "
      "COALESCE((SELECT -SUM(delta) FROM ledger WHERE member_id = ?1 AND reason IN (?2, ?3)), 0), "
      "COALESCE((SELECT SUM(delta) FROM ledger WHERE member_id = ?1 AND reason = ?4), 0) "
      "FROM members m WHERE m.id = ?1");
  s.Bind(1, member_id).Bind(2, store::kWithdrawalReserveReason).Bind(3, store::kWithdrawalReturnReason);
  s.Bind(4, store::kLevelIncomeReason);
  if (!s.Step()) throw AccountError(404, "no such member");
  WalletFigures f;
  f.net_income = s.Int(0);
  f.total_withdraw = s.Int(1);
  // With a balance of 700, 500 reserved and 200 returned, 300 counts as withdrawn and 1000 as
  // total income.
  f.total_income = f.net_income + f.total_withdraw;
  f.level_income = s.Int(2);
  return f;
}

nlohmann::json WalletRecord(const AuthenticatedMember& member, const WalletFigures& figures) {
  nlohmann::json record;
  // Each key is set to an empty string first, so the client finds the fields this service has no
  // value for.
  for (const char* key : {"userID", "requestAmt", "TDS", "adminCharge", "withdrawAmt", "type", "date", "status",
                          "paidDate", "paidAmt", "totalIncome", "totalWithdraw", "netIncome", "otp", "hdnotp", "fname",
                          "shoppingcharge", "othercharge", "remark", "requestdate", "UserID", "Name", "AcHolderName",
                          "BankName", "AccNo", "Status", "ActiveDate", "InactiveDate", "branch", "ifsc"})
    record[key] = "";
  record["userID"] = record["UserID"] = member.username;
  record["totalIncome"] = std::to_string(figures.total_income);
  record["totalWithdraw"] = std::to_string(figures.total_withdraw);
  record["netIncome"] = std::to_string(figures.net_income);
  return record;
}

}  // namespace ludo::server::account
