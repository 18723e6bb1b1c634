// ConnectivityProbe: the address the lobby's retry fetches to see whether the deployment is reachable (a setting).
#pragma once

#include <string>

namespace ludo {

class ConnectivityProbe {
 public:
  static constexpr const char* kSettingName = "connectivity-probe-address";
  // Our own server's health address on a loopback deployment: a plain GET that answers 200.
  static constexpr const char* kDefaultAddress = "http://127.0.0.1:8080/health";

  // The address the setting defaults to, on the game server's host: our server's health address over
  // plain http on loopback (the local deployment's HTTP port 8080), over https elsewhere.
  static std::string DefaultFor(const std::string& serverHost);

  static const std::string& address() { return address_; }
  // The app sets it from the setting; plain http to a host other than loopback logs a warning.
  static void address(std::string value);

  static void Reset();

 private:
  static inline std::string address_ = kDefaultAddress;
};

}  // namespace ludo
