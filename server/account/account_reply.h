// AccountReply: how a route that answers later (after its group commit) sends its answer or its failure.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "server/account/account_answer.h"

namespace ludo::server::account {

// The answer the service gives for what a route threw: a refusal its own status and message, a busy or
// failing store 503, anything else 500 (logged once with the route, never the query: it may carry a password).
AccountAnswer FailureAnswer(const std::string& route, std::exception_ptr failure);

// Sends one answer, from whichever thread finishes the request; the listener drops it when the
// connection has closed meanwhile.
class AccountReply {
 public:
  using Send = std::function<void(AccountAnswer)>;
  AccountReply(Send send, std::string route) : send_(std::move(send)), route_(std::move(route)) {}

  void operator()(AccountAnswer answer) const { send_(std::move(answer)); }
  void Fail(std::exception_ptr failure) const { send_(FailureAnswer(route_, failure)); }

 private:
  Send send_;
  std::string route_;  // "METHOD /path", for the log
};

}  // namespace ludo::server::account
