// The error boundary: runs one piece of request handling so that a failure ends that request, never the process.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <system_error>

namespace ludo::server {

struct Failure {
  std::string what;
  // The failure is "busy, try again later": a std::system_error with errc::resource_unavailable_try_again,
  // as a store whose write lock another process holds throws. The work may be run again.
  bool try_again = false;
};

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
