// Connection settings into SFSConfig and the diagnostics switch.
#include "client/net/net_settings.h"

#include "client/net/sfs.h"

namespace ludo {

// Declares the connection settings and later carries their values into SFS. ApplyNetSettings
// returns an empty string on success, or else the text of the first value refused.
void DeclareNetSettings(Settings& settings) {
  settings.DeclareBool("net-diagnostics", SFS::kDiagnosticsByDefault,
                       "write the game-server request, response and time-out lines to the debug log (secrets as ***)");
  // The defaults come from ConnectTimeouts itself, so they are kept in one place.
  const ConnectTimeouts defaults;
  settings.DeclareDouble("connect-timeout-seconds", defaults.connectSeconds,
                         "seconds a connection to the game server may take before it is given up (0 = no limit)");
  settings.DeclareDouble("handshake-timeout-seconds", defaults.handshakeSeconds,
                         "seconds the game server may take to answer the version handshake (0 = no limit)");
}

std::string ApplyNetSettings(const Settings& settings) {
  const int port = settings.Int("server-port");
  // Checked before Configure, so a refused port such as 0 or 65536 leaves the earlier
  // configuration in place.
  if (port < 1 || port > 65535) return "server-port must be between 1 and 65535, not " + std::to_string(port);
  SFS::Configure(SFSConfig("Config 9", settings.Text("server-host"), port, settings.Text("account-base-address")));
  SFS::diagnostics(settings.Bool("net-diagnostics"));
  const ConnectTimeouts limits{settings.Double("connect-timeout-seconds"),
                               settings.Double("handshake-timeout-seconds")};
  // Zero passes, as it means no limit; a negative value is refused before the limits are handed
  // over, by which point the address and diagnostics are already applied.
  if (limits.connectSeconds < 0 || limits.handshakeSeconds < 0) return "connection time-outs cannot be negative";
  SFS::connectTimeouts(limits);
  return "";
}

}  // namespace ludo
