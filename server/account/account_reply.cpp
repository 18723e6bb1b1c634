// The failures of account requests mapped to their answers, in one place for the answered-at-once and the later.
#include "server/account/account_reply.h"

#include <system_error>

#include "server/account/account_error.h"
#include "server/core/log.h"
#include "server/store/sqlite_statement.h"

namespace ludo::server::account {

namespace {

// Turns whatever a route threw into a JSON answer: FailureAnswer rethrows the captured exception
// to sort it by type, and Message wraps the text. Only an AccountError passes its own words to the
// client; other failures get a fixed sentence.
AccountAnswer Message(int status, const std::string& message) {
  return {status, nlohmann::json{{"message", message}}.dump(), "application/json"};
}

}  // namespace

AccountAnswer FailureAnswer(const std::string& route, std::exception_ptr failure) {
  try {
    // The pointer must hold an exception, as rethrowing a null one is undefined. The first
    // matching handler wins, so std::exception has to stay below AccountError, or refusals would
    // become 500.
    std::rethrow_exception(failure);
  } catch (const AccountError& e) {
    return Message(e.status(), e.what());
  } catch (const std::system_error& e) {
    // This error code means a passing shortage, so it gives 503 without a log line.
    const bool busy = e.code() == std::errc::resource_unavailable_try_again;
    if (!busy) LogLine("account request " + route + " failed: " + e.what());
    return Message(busy ? 503 : 500, busy ? "the store is busy, please try again" : "the request failed");
  } catch (const store::StoreError& e) {
    LogLine("account request " + route + " met a store error: " + e.what());
    return Message(503, "the store is unavailable, please try again later");
  } catch (const std::exception& e) {
    LogLine("account request " + route + " failed: " + e.what());
    return Message(500, "the request failed");
  } catch (...) {
    LogLine("account request " + route + " failed");
    return Message(500, "the request failed");
  }
}

}  // namespace ludo::server::account
