// GuardedHttpServer: cpp-httplib's server with a deadline per request and a bound on connections per address.
#pragma once

#include <httplib.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "server/app/http_limits.h"

namespace ludo::server::app {

// cpp-httplib times out each read on its own, so a client that sends one byte of its headers every few
// seconds holds a thread for ever, and a few hundred such clients hold them all. This server serves each
// connection itself: every request must arrive whole and be answered within the request time-out, and
// an address past its share of connections is answered 503 and closed at once.
class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(const HttpLimits& limits);
  // Binds host:port (0 = a free port) with a listen queue as long as the system allows (cpp-httplib's is
  // 5, which a burst of connections overflows into SYN retries of a second or more). Returns the bound
  // port, or -1.
  int Bind(const std::string& host, int port);

 private:
  bool process_and_close_socket(socket_t sock) override;
  // Counts a connection of the address in; false when the address already holds its share.
  bool Admit(const std::string& address);
  void Leave(const std::string& address);

  HttpLimits limits_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::uint32_t> open_;  // connections by address; none at zero
};

}  // namespace ludo::server::app
