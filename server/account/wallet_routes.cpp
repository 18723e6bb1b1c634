// The wallet balance: the member's figures from the ledger as the wallet record.
#include "server/account/wallet_routes.h"

#include "server/account/wallet_figures.h"

namespace ludo::server::account {

void AddWalletRoutes(AccountRoutes& routes) {
  routes.Get("/api/BankTransferDetails/getwalletbalance", Access::MemberNamedBy("userid"), [](AccountRequest& r) {
    const auto figures = ReadWalletFigures(r.reader(), r.member().id);
    return AccountAnswer::Json({{"balance", WalletRecord(r.member(), figures)}});
  });
}

}  // namespace ludo::server::account
