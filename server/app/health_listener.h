// The HTTP listener of ludo-server; for now it answers GET /health with 200 "ok" (the client's reachability probe).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "server/app/http_limits.h"

namespace ludo::server::app {

class HealthListener {
 public:
  // Binds host:port (0 = a free port) and serves on its own thread within the limits. Throws on a bind failure.
  HealthListener(const std::string& host, std::uint16_t port, const HttpLimits& limits);
  ~HealthListener();
  std::uint16_t port() const { return port_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
};

}  // namespace ludo::server::app
