// The limits of the HTTP listener: its threads, the connections one address may hold and the time a request may take.
#pragma once

#include <cstdint>

namespace ludo::server::app {

struct HttpLimits {
  // Threads that serve connections; each open connection holds one while it is served.
  std::uint32_t threads = 32;
  // Connections one IP address may hold at once, so that one source never holds every thread (0 = no limit).
  std::uint32_t max_connections_per_address = 8;
  // A request must arrive whole, and its answer leave, within this time from its first byte.
  std::uint32_t request_timeout_seconds = 10;
};

}  // namespace ludo::server::app
