// The HTTP listener's server on its own thread with its routes.
#include "server/app/health_listener.h"

#include <stdexcept>
#include <thread>

#include "server/app/guarded_http_server.h"

namespace ludo::server::app {

// Runs the HTTP server on a background thread for as long as the HealthListener lives. The
// constructor registers routes, binds, then starts the thread, so a bind failure reaches the
// caller as an exception.
struct HealthListener::Impl {
  explicit Impl(const HttpLimits& limits) : server(limits) {}
  GuardedHttpServer server;
  std::thread thread;
};

HealthListener::HealthListener(const std::string& host, std::uint16_t port, const HttpLimits& limits,
                               const Routes& routes)
    : impl_(std::make_unique<Impl>(limits)) {
  impl_->server.Get("/health",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  if (routes) routes(impl_->server);
  const int bound = impl_->server.Bind(host, port);
  if (bound <= 0) throw std::runtime_error("cannot bind the HTTP listener to " + host + ":" + std::to_string(port));
  // With port 0 this is the port the system chose.
  port_ = static_cast<std::uint16_t>(bound);
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
}

HealthListener::~HealthListener() {
  // Stop must come before join, or join would wait on a loop that never ends; destroying a
  // joinable thread would terminate the process.
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace ludo::server::app
