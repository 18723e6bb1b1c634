// The identity details endpoints of the account service.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// GET /api/User/UserDetails?userid=NAME: a bare array of one details record;
// POST /api/User/UpdateUserDetails?userid=NAME with the details form: validated, then stored.
void AddProfileRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
