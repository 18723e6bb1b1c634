// The password change endpoint of the account service.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// POST /api/AccountAPI/Update_Password with userid, oldpassword and password (in the form or the
// query): the old password checked, the new one stored, every other session of the member ended.
void AddPasswordRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
