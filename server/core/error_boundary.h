// The error boundary: runs one piece of request handling so that a failure ends that request, never the process.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <system_error>

namespace ludo::server {

struct Failure {
  std::string what;
  // The failure is "busy, try again later" (a store that another writer holds): the work may be run again.
  bool try_again = false;
};

// The exception a resource that is only briefly unavailable throws (e.g. a store whose write lock
// another process holds): the request is run again a little later instead of failing.
inline std::system_error TryAgainLater(const std::string& what) {
  return std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), what);
}

// Runs fn; returns what went wrong when it threw, nothing when it finished.
template <typename F>
std::optional<Failure> Guarded(F&& fn) noexcept {
  try {
    fn();
    return std::nullopt;
  } catch (const std::system_error& e) {
    return Failure{e.what(), e.code() == std::errc::resource_unavailable_try_again};
  } catch (const std::exception& e) {
    return Failure{e.what(), false};
  } catch (...) {
    return Failure{"unknown exception", false};
  }
}

}  // namespace ludo::server
