// One writer for every money endpoint, so that all their writes share its batches and syncs.
#include "server/account/money_routes.h"

#include <memory>

#include "server/account/pin_routes.h"
#include "server/account/withdrawal_routes.h"

namespace ludo::server::account {

void AddMoneyRoutes(AccountRoutes& routes) {
  const auto money = std::make_shared<AccountMoney>(routes.db_path(), routes.settings().money);
  AddWithdrawalRoutes(routes, money);
  AddPinRoutes(routes, money);
}

}  // namespace ludo::server::account
