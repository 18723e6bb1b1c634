// HttpListener: the listening socket shared by the io threads, the route table and the workers' queue.
#include "server/app/http_listener.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "server/app/http_io_thread.h"

namespace ludo::server::app {

namespace {

// Opens the listening socket in the constructor, so the port is known and the kernel queues
// connections before Start runs. Routes are registered next; Start then creates the workers ahead
// of the io threads that post jobs to them. The io threads share the socket, the route table and
// the admission count, which therefore have to outlive them.
int BindListener(const std::string& host, std::uint16_t port, std::uint16_t& bound) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) return -1;
  int fd = -1;
  // The first address that binds and listens wins; a failed one leaves fd at -1, which keeps the
  // loop going.
  for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // As long a listen queue as the system allows: a burst of connections must not overflow into SYN retries.
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      ::close(fd);
      fd = -1;
    }
  }
  ::freeaddrinfo(found);
  if (fd < 0) return -1;
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // Read back from the socket, as port 0 lets the system choose one.
  bound = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(address).sin6_port
                                              : reinterpret_cast<sockaddr_in&>(address).sin_port);
  return fd;
}

}  // namespace

struct HttpListener::Impl {
  explicit Impl(const HttpLimits& l) : limits(l), admission(l.max_connections, l.max_connections_per_address) {}
  HttpLimits limits;
  HttpAdmission admission;
  // The io threads and running jobs refer to these entries without a lock, so the table must not
  // change after Start.
  HttpRouteTable routes;
  int listen_fd = -1;
  std::unique_ptr<HttpWorkers> workers;
  std::vector<std::unique_ptr<HttpIoThread>> threads;
};

HttpListener::HttpListener(const std::string& host, std::uint16_t port, const HttpLimits& limits)
    : impl_(std::make_unique<Impl>(limits)) {
  impl_->listen_fd = BindListener(host, port, port_);
  if (impl_->listen_fd < 0)
    throw std::runtime_error("cannot bind the HTTP listener to " + host + ":" + std::to_string(port));
}

HttpListener::~HttpListener() {
  // Stop joins each io thread, so nothing posts to the workers while they are destroyed next.
  for (auto& thread : impl_->threads) thread->Stop();
  impl_->workers.reset();  // a job still running finishes, and finds its connection gone
  impl_->threads.clear();
  if (impl_->listen_fd >= 0) ::close(impl_->listen_fd);
}

void HttpListener::Route(const std::string& method, const std::string& path, HandlerRuns runs, HttpHandler handler) {
  // The key has to match the method and decoded path the io thread looks up; registering the same
  // pair again replaces the entry.
  impl_->routes[method + " " + path] = HttpRoute{runs, std::move(handler)};
}

void HttpListener::RouteStarted(const std::string& method, const std::string& path, HttpStarter starter) {
  impl_->routes[method + " " + path] = HttpRoute{HandlerRuns::kStartedElsewhere, {}, std::move(starter)};
}

void HttpListener::Start() {
  impl_->workers = std::make_unique<HttpWorkers>(std::max(1u, impl_->limits.workers));
  // A configured 0 still gives one thread.
  for (std::uint32_t i = 0; i < std::max(1u, impl_->limits.threads); ++i)
    impl_->threads.push_back(std::make_unique<HttpIoThread>(impl_->listen_fd, impl_->limits, impl_->routes,
                                                            impl_->admission, *impl_->workers));
  // All are built before the first runs, so a constructor that throws leaves none running.
  for (auto& thread : impl_->threads) thread->Start();
}

}  // namespace ludo::server::app
