// The e-pin and activation endpoints of the account service.
#pragma once

#include <memory>

#include "server/account/account_money.h"
#include "server/account/account_routes.h"

namespace ludo::server::account {

// GET /api/Funds/BindEwelate?userid=NAME: {"netbalance"}; POST /api/Funds/CalculateAmountByPin (noofpin,
// planid; the bearer token's member buys): {"msg", "netbalance"}; GET
// /api/Funds/DisplayFundsTransferByAdmin?userid=NAME: {"f": [...]}; GET
// /api/Activation/Activation_History?userid=NAME: a bare array.
void AddPinRoutes(AccountRoutes& routes, std::shared_ptr<AccountMoney> money);

}  // namespace ludo::server::account
