// The withdrawal endpoints of the account service: a request that reserves the amount, and the history.
#pragma once

#include <memory>

#include "server/account/account_money.h"
#include "server/account/account_routes.h"

namespace ludo::server::account {

// POST /api/BankTransferDetails/Withdral_click (userid, requestAmt): {"balance": the wallet record} or a
// text beginning "Sorry"; GET /api/BankTransferDetails/WithdrawlHistoryList?userid=NAME: {"w": [...]}.
void AddWithdrawalRoutes(AccountRoutes& routes, std::shared_ptr<AccountMoney> money);

}  // namespace ludo::server::account
