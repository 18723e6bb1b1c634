// The connection manager's settings: declared with the app's settings and handed to SFS at start-up.
#pragma once

#include <string>

#include "client/platform/settings.h"

namespace ludo {

// Declares "net-diagnostics" (the diagnostic lines of extension calls; on in debug builds, off in release),
// "connect-timeout-seconds" and "handshake-timeout-seconds" (10 each).
void DeclareNetSettings(Settings& settings);
// Configures SFS from "server-host", "server-port", "account-base-address" (declared by the app),
// "net-diagnostics" and the two time-outs. Returns an error line for a port outside 1..65535 or a negative
// time-out, else "".
std::string ApplyNetSettings(const Settings& settings);

}  // namespace ludo
