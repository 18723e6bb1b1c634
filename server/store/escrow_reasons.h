// The reasons written on the ledger rows of an escrow; the ledger check reads them back (with the level income
// of income_reasons.h, which a settled escrow pays its sponsors).
#pragma once

#include <string_view>

namespace ludo::server::store {

inline constexpr std::string_view kEntryFeeReason = "entry_fee";    // a seat's fee into the escrow
inline constexpr std::string_view kPrizeReason = "prize";           // a payout out of a settled escrow
inline constexpr std::string_view kRefundReason = "escrow_refund";  // a seat's fee back out of a refunded escrow

}  // namespace ludo::server::store
