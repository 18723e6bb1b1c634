// HttpIoThread: one io thread of the HTTP listener, with its epoll set, its connections and their deadlines.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/app/http_admission.h"
#include "server/app/http_limits.h"
#include "server/app/http_listener.h"
#include "server/app/http_workers.h"

namespace ludo::server::app {

struct HttpRoute {
  HandlerRuns runs = HandlerRuns::kOnIoThread;
  HttpHandler handler;
  HttpStarter starter = {};  // of a request started elsewhere
};
// By "METHOD /path"; read-only once the listener serves.
using HttpRouteTable = std::unordered_map<std::string, HttpRoute>;

// Every io thread waits on the shared listening socket (one of them is woken per new connection) and
// keeps the connections it accepted. Sockets are non-blocking and edge-triggered, registered once: a
// socket is read only after it announced data, until a read comes back short, so no read is made that is
// known to come back empty. Requests of a connection are answered in order, one at a time: while a
// worker runs one, the ones pipelined behind it wait in the buffer.
class HttpIoThread {
 public:
  HttpIoThread(int listen_fd, const HttpLimits& limits, const HttpRouteTable& routes, HttpAdmission& admission,
               HttpWorkers& workers);
  ~HttpIoThread();
  void Start();
  // Closes every connection and joins the thread. An answer that comes later is dropped.
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection;
  struct Completion {
    std::uint64_t connection = 0;
    HttpAnswer answer;
  };
  // Where answers finished on other threads wait for this thread. Every reply still out shares it, so one
  // that comes after the thread has stopped (or is gone) is dropped rather than written to freed memory.
  struct Mailbox {
    std::mutex mutex;
    bool closed = false;
    std::vector<Completion> completions;
    int wake_fd = -1;  // an eventfd: written under the mutex, while not closed
    void Post(std::uint64_t connection, HttpAnswer answer);
  };

  void Loop();
  void Accept();
  void OnReady(Connection& c, std::uint32_t events);
  // Reads (when `read`), serves and sends, again while data was left in the socket for want of room.
  void Pump(Connection& c, bool read);
  // Reads what arrived, up to what one request may hold beyond those still to answer.
  void Read(Connection& c);
  // Answers the whole requests in the buffer, in order, until one waits for a worker.
  void Serve(Connection& c);
  void Answer(Connection& c, const HttpAnswer& answer, bool keep_alive);
  void Flush(Connection& c);
  void Close(std::uint64_t id);
  void TakeCompletions();
  void CutOffLate();
  // The request at the front of the connection handed to its starter, with a reply that answers it once.
  void StartElsewhere(Connection& c, const HttpRoute& route, const httplib::Request& request);

  const int listen_fd_;
  const HttpLimits limits_;
  const HttpRouteTable& routes_;
  HttpAdmission& admission_;
  HttpWorkers& workers_;
  int epoll_fd_ = -1;
  int wake_fd_ = -1;  // an eventfd: a completion is queued, or the thread is to stop
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
  std::uint64_t next_id_ = 1;
  std::vector<char> read_buffer_;
  std::shared_ptr<Mailbox> mailbox_;
};

}  // namespace ludo::server::app
