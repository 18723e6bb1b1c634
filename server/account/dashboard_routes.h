// The dashboard endpoint of the account service.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// GET /api/Dashboard/Details?userid=NAME: {"income": the dashboard record}.
void AddDashboardRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
