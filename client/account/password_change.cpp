// Builds the password change request.
#include "client/account/password_change.h"

#include "client/account/account_paths.h"
#include "client/account/account_request.h"

namespace ludo::account {

std::shared_ptr<HttpRequest> PasswordChange(const std::string& oldPassword, const std::string& newPassword) {
  // The new password goes under "password" and the old one under "oldpassword". The two are not
  // compared here, and the caller receives the request to await.
  return FormPost(Address(paths::kUpdatePassword),
                  {{"userid", MemberName()}, {"oldpassword", oldPassword}, {"password", newPassword}});
}

}  // namespace ludo::account
