// PendingRequest: an extension request answered later (after a worker job, a busy store, a timer),
// bound to the connection and user that asked.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/core/error_boundary.h"
#include "server/core/extension.h"

namespace ludo::server {

class Session;

// Who asked, as it was when asking. Later work may act for the asker only while that connection is
// still open and still logged in as that same user: after a logout, a login as someone else or a
// closed socket it is dropped, never handed to whoever holds the connection (or its memory) now.
class Asker {
 public:
  explicit Asker(User& user);
  // The asking user while it is still there; null otherwise. Only on the thread serving the connection.
  std::shared_ptr<User> Current() const;
  std::shared_ptr<Session> session() const { return session_.lock(); }
  // Runs fn on the thread serving the asking connection (at once when that is the caller's), where its
  // state may be touched; when the connection is gone, fn runs here and finds Current() null.
  void Run(std::function<void()> fn) const;
  std::uint64_t session_id() const { return session_id_; }
  const std::string& address() const { return address_; }

 private:
  std::weak_ptr<Session> session_;
  std::weak_ptr<User> user_;
  std::uint64_t session_id_ = 0;
  std::string address_;
};

// A step of a request that runs later; it gets the request rebuilt for the asker as it still is.
using RequestStep = std::function<void(Request&)>;

class PendingRequest {
 public:
  explicit PendingRequest(const Request& request);

  // Runs step on the asker's thread (now when the caller is on it) when the asker is still there, else
  // drops it with a log line. It runs inside the error boundary: an exception answers the command with "status"
  // false and a plain "message" and is logged once with the command's name; a store that is busy runs the
  // step again a little later, until the server's busy limit has passed.
  void Continue(RequestStep step) const;
  // The same boundary for a step that already ran once and threw (a command's handler, run directly so
  // that the common case copies nothing): a busy failure runs it again later, any other is answered.
  void Recover(const RequestStep& step, const Failure& failure) const;
  const Asker& asker() const { return state_->asker; }

 private:
  struct State {
    GameServer& server;
    Asker asker;
    std::shared_ptr<Room> room;
    std::string command;
    protocol::ParamObject params;
  };
  using Clock = std::chrono::steady_clock;
  // When a step that keeps finding the store busy is refused, counted from now.
  Clock::time_point GiveUpTime() const;
  void Attempt(const RequestStep& step, int attempt, Clock::time_point give_up) const;
  void Handle(const RequestStep& step, const Failure& failure, Request& request, int attempt,
              Clock::time_point give_up) const;
  // Runs the step again after a short wait; false when the asker already has too many waiting.
  bool RetryLater(const RequestStep& step, int attempt, Clock::time_point give_up) const;

  std::shared_ptr<const State> state_;  // shared: a pending request is copied into every completion
};

}  // namespace ludo::server
