// The ledger reasons of a member's income and withdrawals, which the wallet and dashboard figures add up.
#pragma once

#include <string_view>

namespace ludo::server::store {

inline constexpr std::string_view kLevelIncomeReason = "level_income";  // a share of a downline member's fee
// A withdrawal's rows (docs/withdrawals-and-pins.md); the ledger check reads them back.
inline constexpr std::string_view kWithdrawalReserveReason = "withdrawal_reserve";  // balance into the request (negative)
inline constexpr std::string_view kWithdrawalReturnReason = "withdrawal_return";  // a rejected one back (positive)
inline constexpr std::string_view kWithdrawalPaidReason = "withdrawal_paid";      // paid out: no balance change

}  // namespace ludo::server::store
