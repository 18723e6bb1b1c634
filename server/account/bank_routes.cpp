// Bank details: the bank_details row as the bank record, and its validated update.
#include "server/account/bank_routes.h"

#include <memory>

#include "server/account/detail_rules.h"
#include "server/account/write_wait.h"
#include "server/ludo/user_detail.h"
#include "server/ludo/wall_clock.h"
#include "server/store/profile_store.h"

namespace ludo::server::account {

// Registers the read and the update of a member's bank details; the read uses the request's
// reader, the update one ProfileStore that the handler keeps alive through its shared_ptr.
void AddBankRoutes(AccountRoutes& routes) {
  auto store = std::make_shared<store::ProfileStore>(routes.db_path(), kWriteWaitMs);
  routes.Get("/api/User/bank_details", Access::MemberNamedBy("userid"), [](AccountRequest& r) {
    // A member with no stored row gets a default record, so the answer has the same five fields
    // either way.
    const auto bank = store::ReadBankDetails(r.reader(), r.member().id).value_or(store::BankDetails{});
    return AccountAnswer::Json({{"AccountNumber", bank.account_number},
                                {"HolderName", bank.holder_name},
                                {"IFSC", bank.ifsc},
                                {"BankName", bank.bank_name},
                                {"BranchName", bank.branch_name}});
  });
  routes.Post("/api/User/UpdateBankDetails", Access::MemberNamedBy("userid"), [store](AccountRequest& r) {
    // The form is checked while the arguments are evaluated, so a refused field throws before
    // SaveBankDetails is entered and nothing is written.
    store->SaveBankDetails(r.member().id, ValidBankDetails(r), ludo_ext::UtcText(ludo_ext::WallClockNow()));
    return AccountAnswer::Json({{"message", "Bank details updated"}});
  });
}

}  // namespace ludo::server::account
