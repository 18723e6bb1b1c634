// The money figures of a member's wallet and dashboard, added up from the ledger, and the wallet record.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "server/account/account_request.h"
#include "server/store/sqlite_connection.h"

namespace ludo::server::account {

struct WalletFigures {
  std::int64_t net_income = 0;      // the balance now: what a withdrawal may take
  std::int64_t total_withdraw = 0;  // taken out by withdrawals, less what rejected ones gave back
  std::int64_t total_income = 0;    // net income plus total withdrawn: all the wallet ever held net of play
  std::int64_t level_income = 0;    // credited from the member's downline's fees
};

// The member's figures in one read snapshot.
WalletFigures ReadWalletFigures(store::SqliteConnection& reader, std::int64_t member_id);
// The `balance` record of the wallet answers: every field a string, the one-time-password fields empty.
nlohmann::json WalletRecord(const AuthenticatedMember& member, const WalletFigures& figures);

}  // namespace ludo::server::account
