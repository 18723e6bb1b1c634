// The account service's money endpoints: withdrawals and e-pins, over one group-commit writer.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// Opens the writer on the routes' database with their money settings and adds the withdrawal and e-pin
// routes over it.
void AddMoneyRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
