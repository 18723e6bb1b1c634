// The HTTP listener of ludo-server: GET /health answers 200 "ok" (the client's reachability probe), and the
// account web service's routes when given.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/app/http_limits.h"

namespace httplib {
class Server;
}

namespace ludo::server::app {

class HealthListener {
 public:
  // Adds more routes to the server before it serves.
  using Routes = std::function<void(httplib::Server&)>;
  // Binds host:port (0 = a free port) and serves on its own thread within the limits. Throws on a bind failure.
  HealthListener(const std::string& host, std::uint16_t port, const HttpLimits& limits, const Routes& routes = {});
  ~HealthListener();
  std::uint16_t port() const { return port_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
};

}  // namespace ludo::server::app
