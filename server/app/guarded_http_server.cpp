// GuardedHttpServer: the keep-alive loop over one connection, and a stream whose reads and writes end at the
// request's deadline.
#include "server/app/guarded_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace ludo::server::app {

namespace {

using Clock = std::chrono::steady_clock;

// The address and port of a socket's peer (or of its own end), as text.
bool Endpoint(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if ((peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
            : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length)) != 0)
    return false;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
    ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  } else {
    return false;
  }
  ip = text;
  return true;
}

// Waits for the socket to become ready for `events`: at most `timeout`, never past `deadline`, and no
// longer than the server runs (its stop closes the listening socket, looked at every 100 ms).
bool WaitFor(socket_t sock, short events, std::chrono::milliseconds timeout, Clock::time_point deadline,
             const std::atomic<socket_t>& listener) {
  const auto until = std::min(deadline, Clock::now() + timeout);
  while (listener != INVALID_SOCKET) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{sock, events, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
  return false;
}

// One request's view of the connection: reads are buffered (the request parser reads its lines byte by
// byte) and every read or write fails once the deadline has passed.
class DeadlineStream : public httplib::Stream {
 public:
  // peer_ip, peer_port: the connection's peer, found once for all its requests.
  DeadlineStream(socket_t sock, const std::string& peer_ip, int peer_port, Clock::time_point deadline,
                 std::chrono::milliseconds read_timeout, std::chrono::milliseconds write_timeout,
                 const std::atomic<socket_t>& listener)
      : sock_(sock),
        peer_ip_(peer_ip),
        peer_port_(peer_port),
        deadline_(deadline),
        read_timeout_(read_timeout),
        write_timeout_(write_timeout),
        listener_(listener) {}

  bool is_readable() const override {
    return begin_ < end_ || WaitFor(sock_, POLLIN, read_timeout_, deadline_, listener_);
  }
  bool is_writable() const override { return WaitFor(sock_, POLLOUT, write_timeout_, deadline_, listener_); }
  // Reads and writes try the socket first and wait only when it is not ready: a keep-alive request
  // usually arrives whole, and its answer fits the send buffer.
  ssize_t read(char* ptr, size_t size) override {
    if (!Flush()) return -1;  // what was written goes before anything is awaited (e.g. "100 Continue")
    if (begin_ == end_) {
      const ssize_t n = Transfer([&] { return ::recv(sock_, buffer_.data(), buffer_.size(), MSG_DONTWAIT); }, POLLIN,
                                 read_timeout_);
      if (n <= 0) return n;
      begin_ = 0;
      end_ = static_cast<std::size_t>(n);
    }
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, n);
    begin_ += n;
    return static_cast<ssize_t>(n);
  }
  // Small writes are gathered and leave together at Flush: an answer's head and body in one segment.
  ssize_t write(const char* ptr, size_t size) override {
    if (pending_.size() + size > kGatherBytes && !Flush()) return -1;
    if (size > kGatherBytes) return Send(ptr, size);
    pending_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  // Sends what write gathered; false when the connection failed or the deadline passed first.
  bool Flush() {
    std::size_t sent = 0;
    while (sent < pending_.size()) {
      const ssize_t n = Send(pending_.data() + sent, pending_.size() - sent);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    pending_.clear();
    return true;
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = peer_ip_;
    port = peer_port_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Endpoint(sock_, false, ip, port); }
  socket_t socket() const override { return sock_; }

 private:
  static constexpr std::size_t kGatherBytes = 16 * 1024;

  ssize_t Send(const char* ptr, std::size_t size) const {
    return Transfer([&] { return ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT); }, POLLOUT, write_timeout_);
  }
  // Runs the non-blocking call until it moves bytes or fails, waiting for `events` between tries; -1 once
  // the deadline has passed.
  template <typename Call>
  ssize_t Transfer(Call call, short events, std::chrono::milliseconds timeout) const {
    while (Clock::now() < deadline_) {
      const ssize_t n = call();
      if (n >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) return n;
      if (errno != EINTR && !WaitFor(sock_, events, timeout, deadline_, listener_)) return -1;
    }
    return -1;
  }

  socket_t sock_;
  const std::string& peer_ip_;
  int peer_port_;
  Clock::time_point deadline_;
  std::chrono::milliseconds read_timeout_, write_timeout_;
  const std::atomic<socket_t>& listener_;
  std::array<char, 4096> buffer_{};
  std::size_t begin_ = 0, end_ = 0;
  std::string pending_;  // written, not yet sent
};

std::chrono::milliseconds Duration(time_t seconds, time_t microseconds) {
  return std::chrono::milliseconds(seconds * 1000 + microseconds / 1000);
}

}  // namespace

GuardedHttpServer::GuardedHttpServer(const HttpLimits& limits) : limits_(limits) {
  const std::size_t threads = limits.threads;
  new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
}

int GuardedHttpServer::Bind(const std::string& host, int port) {
  const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
  if (bound > 0) ::listen(svr_sock_, SOMAXCONN);
  return bound;
}

bool GuardedHttpServer::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  std::uint32_t& open = open_[address];
  if (limits_.max_connections_per_address > 0 && open >= limits_.max_connections_per_address) return false;
  ++open;
  return true;
}

void GuardedHttpServer::Leave(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (auto it = open_.find(address); it != open_.end() && --it->second == 0) open_.erase(it);
}

bool GuardedHttpServer::process_and_close_socket(socket_t sock) {
  std::string address;
  int port = 0;
  bool served = true;
  if (!Endpoint(sock, true, address, port) || !Admit(address)) {
    static constexpr char kBusy[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    (void)::send(sock, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    served = false;
  } else {
    // An answer larger than the stream gathers leaves in several writes: without this each after the
    // first would wait for the client's delayed acknowledgement, some 40 ms.
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    const auto idle = Duration(keep_alive_timeout_sec_, 0);
    const auto read_timeout = Duration(read_timeout_sec_, read_timeout_usec_);
    const auto write_timeout = Duration(write_timeout_sec_, write_timeout_usec_);
    // Up to keep_alive_max_count_ requests, each begun within the keep-alive time.
    for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
      if (!WaitFor(sock, POLLIN, idle, Clock::time_point::max(), svr_sock_)) break;
      const auto deadline = Clock::now() + std::chrono::seconds(limits_.request_timeout_seconds);
      DeadlineStream stream(sock, address, port, deadline, read_timeout, write_timeout, svr_sock_);
      bool connection_closed = false;
      served = process_request(stream, left == 1, connection_closed, nullptr) && stream.Flush();
      // A request cut off by the deadline may still count as answered (with 400); the connection ends anyway,
      // or its unread rest would start the next request.
      if (!served || connection_closed || Clock::now() >= deadline) break;
    }
    Leave(address);
  }
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
  return served;
}

}  // namespace ludo::server::app
