// AccountError: a refusal of an account request with its HTTP status and the message its JSON body carries.
#pragma once

#include <stdexcept>
#include <string>

namespace ludo::server::account {

// Thrown by a route (or the checks before it) to answer {"message": ...} with the status; never logged,
// so the message may name what the member sent.
class AccountError : public std::runtime_error {
 public:
  AccountError(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

}  // namespace ludo::server::account
