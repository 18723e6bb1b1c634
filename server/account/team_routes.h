// The team reports of the account service: direct members with level income, downline, level counts, game details.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

void AddTeamRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
