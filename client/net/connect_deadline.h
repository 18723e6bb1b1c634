// ConnectDeadline: gives up a connection attempt whose TCP connect or version handshake takes too long.
#pragma once

#include <cstdint>

#include "client/gameclient/game_client.h"

namespace ludo {

// Seconds each phase of a connection attempt may take (settings; 0 waits for ever).
struct ConnectTimeouts {
  double connectSeconds = 10;    // name resolution and the TCP connect
  double handshakeSeconds = 10;  // from the TCP connect to the server's answer to the version handshake
};

// Watched once per frame by the connection manager's pump, on real time: a host that never answers
// would otherwise keep the attempt (and the screen's spinner) for the system's TCP time-out of about
// two minutes, and a peer that accepts but never answers the handshake for ever.
class ConnectDeadline {
 public:
  // Aborts the client's attempt when the phase it is in has lasted longer than its limit at `now`.
  void Watch(gameclient::GameClient& client, double now, const ConnectTimeouts& limits);

 private:
  std::uint64_t connection_ = 0;  // the attempt being timed
  bool handshaking_ = false;      // the phase being timed
  double phaseStart_ = 0;
};

}  // namespace ludo
