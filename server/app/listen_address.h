// Whether a listener's bind address stays on this machine, and the warning when it does not.
#pragma once

#include <string>

namespace ludo::server::app {

// True for "localhost", 127.0.0.0/8 and ::1 (also IPv4-mapped); false for any other address or name.
bool IsLoopbackHost(const std::string& host);
// Logs a clear warning when `host` is not loopback: `what` (e.g. "plain HTTP") would cross the network
// unencrypted, session tokens and passwords with it.
void WarnIfExposed(const std::string& host, const std::string& what);

}  // namespace ludo::server::app
