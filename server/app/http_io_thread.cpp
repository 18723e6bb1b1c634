// HttpIoThread: accepting, reading, the in-order serving of each connection's requests, writing and the deadlines.
#include "server/app/http_io_thread.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include <nlohmann/json.hpp>

#include "server/app/http_answer_text.h"
#include "server/app/http_request_parser.h"
#include "server/core/error_boundary.h"
#include "server/core/log.h"

namespace ludo::server::app {

namespace {

constexpr std::uint64_t kListenerEvent = 0;
constexpr std::uint64_t kWakeEvent = 1;  // connection ids start above both
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
// Requests waiting for a worker, in all: past this a burst of slow requests is answered 503 at once.
constexpr std::size_t kMaxQueuedJobs = 1024;
constexpr std::size_t kMaxUnsentBytes = 256 * 1024;

std::string PeerAddress(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET)
    ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in&>(address).sin_addr, text, sizeof text);
  else if (address.ss_family == AF_INET6)
    ::inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  return text;
}

HttpAnswer Message(int status, const std::string& message) {
  return {status, nlohmann::json{{"message", message}}.dump(), "application/json"};
}

// Runs a handler inside the error boundary: whether it threw, which is logged once with the method and
// path (never the query: it may carry a password).
template <class Body>
bool RunsCleanly(const httplib::Request& request, Body&& body) {
  if (const auto failure = ludo::server::Guarded(body)) {
    LogLine("HTTP request " + request.method + " " + request.path + " failed: " + failure->what);
    return false;
  }
  return true;
}

HttpAnswer Run(const HttpRoute& route, const httplib::Request& request) {
  HttpAnswer answer;
  if (!RunsCleanly(request, [&] { answer = route.handler(request); })) return Message(500, "the request failed");
  return answer;
}

}  // namespace

struct HttpIoThread::Connection {
  int fd = -1;
  std::uint64_t id = 0;
  std::string address;
  std::string in;             // received, not yet answered
  std::string out;            // answered, not yet sent
  std::size_t sent = 0;       // of out
  Clock::time_point deadline; // of the request begun, of the answer leaving, or of the idle time
  bool request_begun = false;
  bool waiting = false;       // a worker runs the request at the front of `in`
  bool keep_after_wait = false;
  bool http10 = false;        // of the request answered next
  bool close_when_sent = false;
  bool peer_done = false;     // the peer sent its last byte
  bool unread = false;        // the socket holds data left there while the buffer was full
  std::uint32_t served = 0;
};

HttpIoThread::HttpIoThread(int listen_fd, const HttpLimits& limits, const HttpRouteTable& routes,
                           HttpAdmission& admission, HttpWorkers& workers)
    : listen_fd_(listen_fd), limits_(limits), routes_(routes), admission_(admission), workers_(workers),
      read_buffer_(64 * 1024), mailbox_(std::make_shared<Mailbox>()) {
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = mailbox_->wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (epoll_fd_ < 0 || wake_fd_ < 0) throw std::system_error(errno, std::generic_category(), "HTTP io thread");
  epoll_event listen{};
  // Exclusive: a new connection wakes one waiting io thread, not all of them.
  listen.events = EPOLLIN | EPOLLEXCLUSIVE;
  listen.data.u64 = kListenerEvent;
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.u64 = kWakeEvent;
  if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &listen) != 0 ||
      ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &wake) != 0)
    throw std::system_error(errno, std::generic_category(), "HTTP io thread epoll");
  next_id_ = 2;
}

HttpIoThread::~HttpIoThread() {
  Stop();
  ::close(wake_fd_);
  ::close(epoll_fd_);
}

void HttpIoThread::Start() { thread_ = std::thread([this] { Loop(); }); }

void HttpIoThread::Stop() {
  {
    const std::lock_guard lock(mailbox_->mutex);
    mailbox_->closed = true;
    mailbox_->completions.clear();
  }
  stopping_ = true;
  const std::uint64_t one = 1;
  (void)!::write(wake_fd_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
}

void HttpIoThread::Mailbox::Post(std::uint64_t connection, HttpAnswer answer) {
  const std::lock_guard lock(mutex);
  if (closed) return;
  completions.push_back({connection, std::move(answer)});
  const std::uint64_t one = 1;
  (void)!::write(wake_fd, &one, sizeof one);
}

void HttpIoThread::Loop() {
  std::array<epoll_event, 256> events;
  auto next_sweep = Clock::now() + kSweepEvery;
  while (!stopping_) {
    const int n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()),
                               static_cast<int>(kSweepEvery.count()));
    for (int i = 0; i < n && !stopping_; ++i) {
      const std::uint64_t key = events[i].data.u64;
      if (key == kListenerEvent) {
        Accept();
      } else if (key == kWakeEvent) {
        std::uint64_t count = 0;
        (void)!::read(wake_fd_, &count, sizeof count);
        TakeCompletions();
      } else if (auto it = connections_.find(key); it != connections_.end()) {
        OnReady(*it->second, events[i].events);  // may close it
      }
    }
    if (const auto now = Clock::now(); now >= next_sweep) {
      CutOffLate();
      next_sweep = now + kSweepEvery;
    }
  }
  while (!connections_.empty()) Close(connections_.begin()->first);
}

void HttpIoThread::Accept() {
  // A few at a time: the other io threads take their turn with the rest of a burst.
  for (int i = 0; i < 64; ++i) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    std::string address = PeerAddress(fd);
    if (address.empty() || !admission_.Admit(address)) {
      static constexpr char kBusy[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      (void)::send(fd, kBusy, sizeof kBusy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      continue;
    }
    // An answer leaves in one write; without this a second write would wait for a delayed acknowledgement.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->id = next_id_++;
    c->address = std::move(address);
    c->deadline = Clock::now() + std::chrono::seconds(limits_.idle_timeout_seconds);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    ev.data.u64 = c->id;
    if (::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev) != 0) {
      admission_.Leave(c->address);
      ::close(fd);
      continue;
    }
    connections_.emplace(c->id, std::move(c));  // its readiness is reported by the next wait
  }
}

void HttpIoThread::OnReady(Connection& c, std::uint32_t events) {
  if (events & (EPOLLERR | EPOLLHUP)) return Close(c.id);
  if (events & (EPOLLIN | EPOLLRDHUP) || (events & EPOLLOUT && c.unread))
    Pump(c, true);
  else if (events & EPOLLOUT)
    Flush(c);
}

void HttpIoThread::Pump(Connection& c, bool read) {
  const std::uint64_t id = c.id;
  for (;;) {
    if (read) Read(c);
    Serve(c);
    Flush(c);
    if (!connections_.count(id)) return;
    read = c.unread;
    // Data left in the socket is read once the buffer has room and the answers before it have left.
    if (!read || c.waiting || c.close_when_sent || c.sent < c.out.size()) return;
  }
}

void HttpIoThread::Read(Connection& c) {
  // Room for one request beyond those answered in this turn: a pipelining client cannot grow the buffer.
  const std::size_t room = limits_.parse.max_head_bytes + limits_.parse.max_body_bytes + 4;
  c.unread = false;
  for (;;) {
    // Nor can one that never reads its answers grow the answers waiting to leave.
    if (c.in.size() >= room || c.out.size() - c.sent > kMaxUnsentBytes) {
      c.unread = true;  // the edge has passed: read again once the buffer has been served
      return;
    }
    const std::size_t want = std::min(read_buffer_.size(), room - c.in.size());
    const ssize_t n = ::recv(c.fd, read_buffer_.data(), want, 0);
    if (n > 0) {
      if (!c.request_begun) {
        c.request_begun = true;
        c.deadline = Clock::now() + std::chrono::seconds(limits_.request_timeout_seconds);
      }
      c.in.append(read_buffer_.data(), static_cast<std::size_t>(n));
      if (static_cast<std::size_t>(n) < want) return;  // short: the socket is drained
    } else if (n == 0) {
      c.peer_done = true;
      return;
    } else {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) c.peer_done = true;
      return;
    }
  }
}

void HttpIoThread::Serve(Connection& c) {
  std::size_t consumed = 0;
  while (!c.waiting && !c.close_when_sent && consumed < c.in.size()) {
    httplib::Request request;
    const HttpParse parse = ParseHttpRequest(std::string_view(c.in).substr(consumed), limits_.parse, request);
    if (parse.outcome == HttpParse::Outcome::kIncomplete) break;
    if (parse.outcome == HttpParse::Outcome::kRefused) {
      Answer(c, {parse.status, {}, "text/plain"}, false);
      consumed = c.in.size();
      break;
    }
    consumed += parse.consumed;
    const bool keep_alive = parse.keep_alive && ++c.served < limits_.keep_alive_requests && !c.peer_done;
    const bool http10 = request.version == "HTTP/1.0";
    c.http10 = http10;
    request.remote_addr = c.address;
    const auto route = routes_.find(request.method + " " + request.path);
    if (route == routes_.end()) {
      Answer(c, {404, {}, "text/plain"}, keep_alive);
    } else if (route->second.runs == HandlerRuns::kOnIoThread) {
      HttpAnswer answer = Run(route->second, request);
      Answer(c, answer, keep_alive);
    } else if (route->second.runs == HandlerRuns::kStartedElsewhere) {
      c.waiting = true;
      c.keep_after_wait = keep_alive;
      StartElsewhere(c, route->second, request);
    } else {
      c.waiting = true;
      c.keep_after_wait = keep_alive;
      auto job = [mailbox = mailbox_, id = c.id, &route = route->second, request = std::move(request)] {
        mailbox->Post(id, Run(route, request));
      };
      if (!workers_.Post(std::move(job), kMaxQueuedJobs)) {
        c.waiting = false;
        Answer(c, Message(503, "the server is busy, please try again"), keep_alive);
      }
    }
    if (!c.waiting && c.in.size() > consumed) {
      // The next pipelined request has begun: its time runs from now.
      c.deadline = Clock::now() + std::chrono::seconds(limits_.request_timeout_seconds);
    }
  }
  c.in.erase(0, consumed);
  if (!c.waiting && c.in.empty()) {
    c.request_begun = false;
    c.deadline = Clock::now() + std::chrono::seconds(c.out.size() > c.sent ? limits_.request_timeout_seconds
                                                                            : limits_.idle_timeout_seconds);
  }
  if (c.peer_done && !c.waiting && c.out.size() == c.sent) c.close_when_sent = true;
}

void HttpIoThread::StartElsewhere(Connection& c, const HttpRoute& route, const httplib::Request& request) {
  // Once: the starter may both answer and throw, or a late duplicate may come; only the first answer counts,
  // as the connection's next request may already be the one waiting.
  auto sent = std::make_shared<std::atomic<bool>>(false);
  HttpReply reply = [mailbox = mailbox_, id = c.id, sent](HttpAnswer answer) {
    if (!sent->exchange(true)) mailbox->Post(id, std::move(answer));
  };
  if (!RunsCleanly(request, [&] { route.starter(request, reply); })) reply(Message(500, "the request failed"));
}

void HttpIoThread::Answer(Connection& c, const HttpAnswer& answer, bool keep_alive) {
  AppendHttpAnswer(c.out, answer, keep_alive, c.http10);
  if (!keep_alive) c.close_when_sent = true;
}

void HttpIoThread::Flush(Connection& c) {
  while (c.sent < c.out.size()) {
    const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;  // the next EPOLLOUT edge goes on
      return Close(c.id);
    }
    c.sent += static_cast<std::size_t>(n);
  }
  c.out.clear();
  c.sent = 0;
  if (c.close_when_sent) return Close(c.id);
}

void HttpIoThread::Close(std::uint64_t id) {
  const auto it = connections_.find(id);
  if (it == connections_.end()) return;
  Connection& c = *it->second;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, c.fd, nullptr);
  ::shutdown(c.fd, SHUT_RDWR);
  ::close(c.fd);
  admission_.Leave(c.address);
  connections_.erase(it);
}

void HttpIoThread::TakeCompletions() {
  std::vector<Completion> batch;
  {
    const std::lock_guard lock(mailbox_->mutex);
    batch.swap(mailbox_->completions);
  }
  for (Completion& done : batch) {
    // By id: a connection closed meanwhile (or its descriptor reused) never gets another's answer.
    const auto it = connections_.find(done.connection);
    if (it == connections_.end() || !it->second->waiting) continue;
    Connection& c = *it->second;
    c.waiting = false;
    Answer(c, done.answer, c.keep_after_wait);
    Pump(c, c.unread);  // the requests pipelined behind it
  }
}

void HttpIoThread::CutOffLate() {
  const auto now = Clock::now();
  std::vector<std::uint64_t> late;
  for (const auto& [id, c] : connections_)
    if (now >= c->deadline) late.push_back(id);
  for (const std::uint64_t id : late) Close(id);
}

}  // namespace ludo::server::app
