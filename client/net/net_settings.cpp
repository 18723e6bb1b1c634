// Connection settings into SFSConfig and the diagnostics switch.
#include "client/net/net_settings.h"

#include "client/net/sfs.h"

namespace ludo {

void DeclareNetSettings(Settings& settings) {
  settings.DeclareBool("net-diagnostics", SFS::kDiagnosticsByDefault,
                       "write the game-server request, response and time-out lines to the debug log (secrets as ***)");
}

std::string ApplyNetSettings(const Settings& settings) {
  const int port = settings.Int("server-port");
  if (port < 1 || port > 65535) return "server-port must be between 1 and 65535, not " + std::to_string(port);
  SFS::Configure(SFSConfig("Config 9", settings.Text("server-host"), port, settings.Text("account-base-address")));
  SFS::diagnostics(settings.Bool("net-diagnostics"));
  return "";
}

}  // namespace ludo
