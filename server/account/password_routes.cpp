// The password change: Argon2id check of the old password, the sign-up rule for the new, other sessions revoked.
#include "server/account/password_routes.h"

#include <memory>

#include "protocol/account_limits.h"
#include "protocol/utf8.h"
#include "server/account/account_error.h"
#include "server/account/password_jobs.h"
#include "server/account/write_wait.h"
#include "server/ludo/secrets.h"
#include "server/store/profile_store.h"

namespace ludo::server::account {

// Registers the password change as one handler: it checks the form, reads the stored hash,
// verifies the old password, hashes the new one and writes it. The cheap checks come before the
// Argon2id work, so a malformed request takes no slot. The handler's shared pointers keep the
// store and the job bound alive after this call returns.
void AddPasswordRoutes(AccountRoutes& routes) {
  auto store = std::make_shared<store::ProfileStore>(routes.db_path(), kWriteWaitMs);
  auto jobs = std::make_shared<PasswordJobs>(routes.settings().password_jobs);
  routes.Post("/api/AccountAPI/Update_Password", Access::MemberNamedBy("userid"), [store, jobs](AccountRequest& r) {
    const std::string old_password = r.Field("oldpassword");
    const std::string password = r.Field("password");
    if (old_password.empty()) throw AccountError(400, "oldpassword is required");
    // Counted in characters, as sign-up counts them.
    if (const std::size_t length = protocol::Utf8Length(password);
        length < protocol::kMinPasswordChars || length > protocol::kMaxPasswordChars)
      throw AccountError(400, "The new password must have 6 to 128 characters.");
    const std::string stored = store::ReadPasswordHash(r.reader(), r.member().id);
    if (!jobs->Run([&] { return ludo_ext::VerifyPassword(stored, old_password); }))
      throw AccountError(400, "The old password is not correct.");
    // A second wait for a slot, since the check gave its own back when Run returned. A 503 here,
    // from the wait or from a missing hash, leaves the old password in place because the write
    // comes after.
    const auto hash = jobs->Run([&] { return ludo_ext::HashPassword(password); });
    if (!hash) throw AccountError(503, "the server is busy, please try again");
    store->ChangePassword(r.member().id, *hash, r.member().token_hash);
    return AccountAnswer::Text("Password changed.");
  });
}

}  // namespace ludo::server::account
