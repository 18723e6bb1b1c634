// Loopback test of bind addresses with asio's address parser.
#include "server/app/listen_address.h"

#include <asio.hpp>

#include "server/core/log.h"

namespace ludo::server::app {

// Decides from the text of a bind address alone, without a name lookup, whether a listener stays
// on this machine, and logs a warning when it does not.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  asio::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) return false;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).is_loopback();
  return address.is_loopback();
}

void WarnIfExposed(const std::string& host, const std::string& what) {
  if (IsLoopbackHost(host)) return;
  LogLine("WARNING: " + what + " listens on " + host +
          ", which is not loopback: its traffic, passwords and session tokens included, crosses the network "
          "unencrypted. Bind 127.0.0.1 (--host), or serve other machines only through an encrypted transport.");
}

}  // namespace ludo::server::app
