// cpp-httplib server on its own thread with one route.
#include "server/app/health_listener.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace ludo::server::app {

struct HealthListener::Impl {
  httplib::Server server;
  std::thread thread;
};

HealthListener::HealthListener(const std::string& host, std::uint16_t port) : impl_(std::make_unique<Impl>()) {
  impl_->server.Get("/health", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
  const int bound = port == 0 ? impl_->server.bind_to_any_port(host) : (impl_->server.bind_to_port(host, port) ? port : -1);
  if (bound <= 0) throw std::runtime_error("cannot bind the HTTP listener to " + host + ":" + std::to_string(port));
  port_ = static_cast<std::uint16_t>(bound);
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
}

HealthListener::~HealthListener() {
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace ludo::server::app
