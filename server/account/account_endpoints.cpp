// The list of the account service's endpoint files: one line each.
#include "server/account/account_endpoints.h"

#include "server/account/bank_routes.h"
#include "server/account/dashboard_routes.h"
#include "server/account/money_routes.h"
#include "server/account/password_routes.h"
#include "server/account/profile_routes.h"
#include "server/account/development_routes.h"
#include "server/account/help_desk_routes.h"
#include "server/account/team_routes.h"
#include "server/account/wallet_routes.h"

namespace ludo::server::account {

// Fills one route table by handing the same AccountRoutes to each endpoint group in turn. It has
// to run before the table's Served is called, because a route added later is absent from the list
// that Served has already returned.
void AddAccountEndpoints(AccountRoutes& routes) {
  AddDashboardRoutes(routes);
  AddWalletRoutes(routes);
  AddProfileRoutes(routes);
  AddBankRoutes(routes);
  AddPasswordRoutes(routes);
  AddMoneyRoutes(routes);
  AddTeamRoutes(routes);
  AddHelpDeskRoutes(routes);
  AddDevelopmentRoutes(routes);
}

}  // namespace ludo::server::account
