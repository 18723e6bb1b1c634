// PendingRequest: the asker check, the error boundary of request steps and the retry of busy ones.
#include "server/core/pending_request.h"

#include <algorithm>

#include "protocol/lobby_names.h"
#include "server/core/error_boundary.h"
#include "server/core/game_server.h"
#include "server/core/log.h"

namespace ludo::server {

namespace pr = protocol;

namespace {
// Requests of one connection that may wait for a busy store at once; more are refused at once, so a
// client cannot pile up requests (and their parameters) while the store is held.
constexpr std::uint32_t kMaxWaitingPerConnection = 4;

pr::ParamObject FailureAnswer(const std::string& message) {
  pr::ParamObject o;
  o.PutBool(pr::lobby::key::kStatus, false);
  o.PutUtfString(pr::lobby::key::kMessage, message);
  return o;
}
}  // namespace

// Weak references, so a waiting request keeps neither the connection nor the user alive. The id
// and address are copied so they can still be read (the id goes into log lines) once the
// connection is gone.
Asker::Asker(User& user) : user_(user.weak_from_this()) {
  if (user.session) {
    session_ = user.session->weak_from_this();
    session_id_ = user.session->id();
    address_ = user.session->address();
  }
}

void Asker::Run(std::function<void()> fn) const {
  if (auto session = session_.lock()) return session->RunServed(std::move(fn));
  fn();
}

std::shared_ptr<User> Asker::Current() const {
  auto session = session_.lock();
  auto user = user_.lock();
  if (!session || !user || session->closed() || session->state() == SessionState::kClosing) return nullptr;
  // Both links have to agree: the connection may have logged in as someone else, and the user may
  // belong to another connection by now.
  if (session->user() != user || user->session != session.get()) return nullptr;
  return user;
}

PendingRequest::PendingRequest(const Request& r)
    : state_(std::make_shared<const State>(
          State{r.server, Asker(*r.user), r.room, r.command, r.params})) {}

PendingRequest::Clock::time_point PendingRequest::GiveUpTime() const {
  return Clock::now() + std::chrono::seconds(state_->server.settings().busy_retry_seconds);
}

void PendingRequest::Continue(RequestStep step) const {
  // The copy of this object shares state_, so the request outlives its caller. The give-up time is
  // taken when the step first runs, so time spent queued does not count against it.
  state_->asker.Run([self = *this, step = std::move(step)] { self.Attempt(step, 0, self.GiveUpTime()); });
}

void PendingRequest::Recover(const RequestStep& step, const Failure& failure) const {
  const State& s = *state_;
  Request request{s.server, s.asker.Current(), s.room, s.command, s.params};
  if (!request.user) return;
  Handle(step, failure, request, 0, GiveUpTime());
}

void PendingRequest::Attempt(const RequestStep& step, int attempt, Clock::time_point give_up) const {
  const State& s = *state_;
  auto user = s.asker.Current();
  if (!user) {
    LogLine("conn " + std::to_string(s.asker.session_id()) + " answer to " + s.command +
            " dropped: the connection closed or its user changed");
    return;
  }
  // Built anew for each try from the const state, so what an earlier try did to its request does
  // not carry over.
  Request request{s.server, user, s.room, s.command, s.params};
  if (const auto failure = Guarded([&] { step(request); })) Handle(step, *failure, request, attempt, give_up);
}

void PendingRequest::Handle(const RequestStep& step, const Failure& failure, Request& request, int attempt,
                            Clock::time_point give_up) const {
  // RetryLater comes last because it has already scheduled the retry when it returns true; the
  // kind of failure and the deadline must be settled before.
  if (failure.try_again && Clock::now() < give_up && RetryLater(step, attempt, give_up)) return;
  LogLine("conn " + std::to_string(state_->asker.session_id()) + " command " + state_->command +
          " failed: " + failure.what);
  // Guarded as well, since sending the answer may throw too; that second failure is dropped.
  Guarded([&] {
    request.Reply(FailureAnswer(failure.try_again
                                    ? "The server is busy. Please try again in a moment."
                                    : "The server could not complete this request. Please try again later."));
  });
}

bool PendingRequest::RetryLater(const RequestStep& step, int attempt, Clock::time_point give_up) const {
  auto session = state_->asker.session();
  if (!session || session->requests_waiting() >= kMaxWaitingPerConnection) return false;
  ++session->requests_waiting();
  // Attempts 0 to 4 wait 10, 20, 40, 80 and 160 ms; from attempt 5 on, 10 << 5 = 320 is cut to
  // 250. The inner min also keeps the shift small however often the step is tried.
  const auto wait = std::min(std::chrono::milliseconds(10 << std::min(attempt, 5)), std::chrono::milliseconds(250));
  // The timer runs where the asker is served now; should it move meanwhile, the step follows it.
  state_->server.After(wait, [self = *this, step, attempt, give_up] {
    if (auto s = self.asker().session()) --s->requests_waiting();
    // The deadline passes on unchanged, so all retries of a step share the one set at its first
    // run.
    self.asker().Run([self, step, attempt, give_up] { self.Attempt(step, attempt + 1, give_up); });
  });
  return true;
}

}  // namespace ludo::server
