// The ledger reasons of a member's income and withdrawals, which the wallet and dashboard figures add up.
#pragma once

#include <string_view>

namespace ludo::server::store {

inline constexpr std::string_view kLevelIncomeReason = "level_income";  // a share of a downline member's fee
inline constexpr std::string_view kWithdrawalReason = "withdrawal";     // an amount reserved for a payout (negative)
// A rejected withdrawal's amount back to the balance (positive).
inline constexpr std::string_view kWithdrawalReturnReason = "withdrawal_return";

}  // namespace ludo::server::store
