// The limits and time-outs of the game-server core (filled from the server's settings).
#pragma once

#include <cstdint>
#include <string>

#include "protocol/decode_limits.h"

namespace ludo::server {

struct CoreSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 9933;
  // Threads serving connections and rooms; 0: one for each core the process may run on.
  unsigned io_threads = 0;
  std::uint32_t max_frame_bytes = 1024 * 1024;
  // The frame limit of a connection that no member has logged in on yet (handshake, zone login, guest
  // commands): their largest request is well under a kilobyte, and such connections cost nobody an account.
  std::uint32_t max_frame_bytes_before_login = 4 * 1024;
  // Counts a received frame may hold; past them it is malformed and the connection is closed.
  protocol::DecodeLimits decode_limits;
  std::uint32_t max_connections = 20000;
  // Connections from one IP address at once, so that one source cannot take the whole cap (0 = no limit).
  std::uint32_t max_connections_per_address = 64;
  std::uint32_t max_messages_per_second = 100;
  std::uint32_t idle_timeout_seconds = 120;
  // A handshake, or a frame once begun, must arrive completely within this time.
  std::uint32_t frame_timeout_seconds = 10;
  std::uint32_t shutdown_grace_seconds = 5;
  // Output waiting for a client that does not read; past it the connection is closed.
  std::uint32_t max_pending_output_bytes = 8 * 1024 * 1024;
  // Bytes of user variables (names and encoded values) one member may hold; guests may hold none.
  std::uint32_t max_user_variable_bytes = 16 * 1024;
  // A request that finds the store held by another writer is run again, a little later each time, for
  // at most this long; then it is refused as busy.
  std::uint32_t busy_retry_seconds = 10;
};

}  // namespace ludo::server
