// The wallet balance endpoint of the account service.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// GET /api/BankTransferDetails/getwalletbalance?userid=NAME: {"balance": the wallet record}.
void AddWalletRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
