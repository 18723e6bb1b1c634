// The account service's login check, registration and refused game result, which the development checks call.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

void AddDevelopmentRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
