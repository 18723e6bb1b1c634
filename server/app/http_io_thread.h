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
  // Closes every connection and joins the thread. The object stays until the workers are gone: one that
  // finishes later still hands its answer here (where it is dropped).
  void Stop();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection;
  struct Completion {
    std::uint64_t connection = 0;
    HttpAnswer answer;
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
  // From a worker: the answer for a connection of this thread.
  void Complete(std::uint64_t connection, HttpAnswer answer);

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
  std::mutex completions_mutex_;
  std::vector<Completion> completions_;  // from workers; dropped after Stop
};

}  // namespace ludo::server::app
