// The limits of the HTTP listener: its threads, the connections it holds and the time a request may take.
#pragma once

#include <cstdint>

#include "server/app/http_request_parser.h"

namespace ludo::server::app {

struct HttpLimits {
  // Threads that read, parse and answer the connections, each with its own share of them.
  std::uint32_t threads = 2;
  // Threads that run the handlers that wait (a password hash, a write to the store) while io threads go on.
  std::uint32_t workers = 8;
  // Connections held at once; more are answered 503 and closed.
  std::uint32_t max_connections = 4096;
  // Connections one IP address may hold at once, so that one source never holds them all (0 = no limit).
  std::uint32_t max_connections_per_address = 8;
  // A request must arrive whole, and its answer leave, within this time from its first byte.
  std::uint32_t request_timeout_seconds = 10;
  // A keep-alive connection with no request begun is closed after this time.
  std::uint32_t idle_timeout_seconds = 5;
  // Requests one keep-alive connection may send before the server closes it.
  std::uint32_t keep_alive_requests = 10000;
  HttpParseLimits parse{};
};

}  // namespace ludo::server::app
