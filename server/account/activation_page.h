// The hosted activation order page that the activation button opens in the browser, and where it leads.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "server/account/account_routes.h"

namespace ludo::server::account {

inline constexpr const char* kActivationOrderPath = "/activation/order";

// The local test gateway's page for the membership order of `member` (a user name; empty or not one:
// the order names no member). A whole HTML document: its own styles, no script, no address elsewhere.
std::string LocalGatewayPage(std::string_view member, std::int32_t amount);

// The answer to GET kActivationOrderPath: the gateway's page (303 to it) or the local one. The browser carries
// no key or token, so the page is public and shows nothing of any account.
AccountAnswer ActivationPage(const httplib::Request& request, const AccountServiceSettings& settings);

}  // namespace ludo::server::account
