// SFSConfig (where the game server and the account web service are) and ZoneManager (zone and room names).
#pragma once

#include <string>

#include "client/platform/static_state.h"
#include "protocol/match_names.h"

namespace ludo {

struct SFSConfig {
  std::string name;
  std::string serverAddress;
  int serverPort = 0;
  // Base address (scheme and host, optional port) of the account web service.
  std::string databaseAddress;

  SFSConfig() = default;
  SFSConfig(std::string config_name, std::string server_address, int server_port, std::string database_address)
      : name(std::move(config_name)),
        serverAddress(std::move(server_address)),
        serverPort(server_port),
        databaseAddress(std::move(database_address)) {}

  // The configuration a loopback deployment starts with, before the app applies its settings.
  static SFSConfig BuiltIn() { return SFSConfig("Config 9", "127.0.0.1", 9933, ""); }
};

class ZoneManager {
 public:
  // The zone every user logs into.
  static inline std::string gameZone = protocol::match::kGameZone;
  // The zone of a match against the computer.
  static inline const std::string computerZone = protocol::match::kComputerZone;
  // The match room to join next: the "gamename" of the last accepted join request.
  static inline std::string gameRoom;

  static void Reset();
};

// Registered from the header: a program that sets the room name resets it between tests even when nothing of
// sfs_config.cpp is linked for another reason.
inline const bool kZoneManagerResetRegistered = StaticState::Register([] { ZoneManager::Reset(); });

}  // namespace ludo
