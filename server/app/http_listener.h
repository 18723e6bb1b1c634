// HttpListener: ludo-server's HTTP/1.1 listener: a few io threads with their own epoll sets, and workers for
// the handlers that wait.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "server/app/http_limits.h"

namespace ludo::server::app {

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain";
  std::vector<std::pair<std::string, std::string>> headers = {};  // beside the type, length and connection
};

using HttpHandler = std::function<HttpAnswer(const httplib::Request&)>;
// Sends the answer of a request finished elsewhere: from any thread, once (a second call is ignored); it is
// dropped when the connection has closed or the listener has stopped meanwhile.
using HttpReply = std::function<void(HttpAnswer)>;
// Starts a request's work elsewhere (a write queued for a group commit) and answers through the reply when
// that is done. It runs on the io thread, so it must not wait.
using HttpStarter = std::function<void(const httplib::Request&, HttpReply)>;

// Where a handler runs: a short read runs on the io thread of its connection; one that may wait (an
// Argon2id hash, a write that waits for the store's lock) on a worker, and its answer is sent when it is
// done, to the connection that asked and only while that connection is open. A started request holds no
// thread while it waits.
enum class HandlerRuns { kOnIoThread, kOnWorker, kStartedElsewhere };

class HttpListener {
 public:
  // Binds host:port (0 = a free port). Throws on a bind failure.
  HttpListener(const std::string& host, std::uint16_t port, const HttpLimits& limits);
  // Stops: connections are closed, a handler still running on a worker finishes and its answer is dropped.
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // Before Start. A handler's exception answers 500 (logged once); an unknown path 404.
  void Route(const std::string& method, const std::string& path, HandlerRuns runs, HttpHandler handler);
  void RouteStarted(const std::string& method, const std::string& path, HttpStarter starter);
  void Start();
  std::uint16_t port() const { return port_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint16_t port_ = 0;
};

}  // namespace ludo::server::app
