// The password change both password screens send: the logged-in member's name and the two passwords in the body.
#pragma once

#include <memory>
#include <string>

#include "client/platform/http.h"

namespace ludo::account {

inline constexpr const char* kPasswordsDiffer = "Password Should be same";

// The keys travel in the POST body, so no password stands in an address (addresses reach logs and proxies).
std::shared_ptr<HttpRequest> PasswordChange(const std::string& oldPassword, const std::string& newPassword);

}  // namespace ludo::account
