// The help desk of the account service: the member's tickets, and a new ticket from the form.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

void AddHelpDeskRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
