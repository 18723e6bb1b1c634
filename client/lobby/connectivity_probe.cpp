// The probe address, the warning for plain http off loopback, and the reset for test fixtures.
#include "client/lobby/connectivity_probe.h"

#include "client/platform/log.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {
// Keeps one class-wide probe address, derives a default from the game server's host, and checks
// new values for plain http. A doubtful address is only logged and still stored. Reset is
// registered during static initialisation.
const bool g_registered = StaticState::Register([] { ConnectivityProbe::Reset(); });

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost" || host == "[::1]"; }

bool PlainHttpOffLoopback(const std::string& address) {
  const std::string scheme = "http://";
  if (address.rfind(scheme, 0) != 0) return false;
  const std::size_t start = scheme.size();
  const bool bracketed = address.compare(start, 1, "[") == 0;  // an IPv6 literal holds colons
  std::size_t end = bracketed ? address.find(']', start) : address.find_first_of(":/?", start);
  if (bracketed && end != std::string::npos) ++end;
  const std::string host = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return !IsLoopback(host);
}
}  // namespace

std::string ConnectivityProbe::DefaultFor(const std::string& serverHost) {
  // Any colon marks the host as IPv6, so it must come without a port. "::1" becomes "[::1]", the
  // form IsLoopback knows.
  const bool ipv6 = serverHost.find(':') != std::string::npos && serverHost.front() != '[';
  const std::string host = ipv6 ? "[" + serverHost + "]" : serverHost;
  return IsLoopback(host) ? "http://" + host + ":8080/health" : "https://" + host + "/health";
}

void ConnectivityProbe::address(std::string value) {
  if (PlainHttpOffLoopback(value))
    Log("warning: " + std::string(kSettingName) + " " + value +
        " is plain http to a host other than loopback; use https");
  address_ = std::move(value);
}

void ConnectivityProbe::Reset() {
  (void)g_registered;
  address_ = kDefaultAddress;
}

}  // namespace ludo
