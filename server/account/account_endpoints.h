// Every endpoint of the account web service, added to one route table.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// Calls each endpoint file's Add...Routes once.
void AddAccountEndpoints(AccountRoutes& routes);

}  // namespace ludo::server::account
