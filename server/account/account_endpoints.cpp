// The list of the account service's endpoint files: one line each.
#include "server/account/account_endpoints.h"

#include "server/account/wallet_routes.h"

namespace ludo::server::account {

void AddAccountEndpoints(AccountRoutes& routes) {
  AddWalletRoutes(routes);
}

}  // namespace ludo::server::account
