// The bank details endpoints of the account service.
#pragma once

#include "server/account/account_routes.h"

namespace ludo::server::account {

// GET /api/User/bank_details?userid=NAME: the stored bank account (empty fields when none);
// POST /api/User/UpdateBankDetails?userid=NAME with the bank form: validated, then stored.
void AddBankRoutes(AccountRoutes& routes);

}  // namespace ludo::server::account
