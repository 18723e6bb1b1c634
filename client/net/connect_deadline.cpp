// ConnectDeadline: times the phase of the attempt under way and aborts it past its limit.
#include "client/net/connect_deadline.h"

#include <cstdio>
#include <string>

namespace ludo {
namespace {
// Gives up a connection attempt whose current phase, connect or handshake, outlasts its limit.
// Watch is polled and remembers only which phase it is timing and since when.
std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}
}  // namespace

void ConnectDeadline::Watch(gameclient::GameClient& client, double now, const ConnectTimeouts& limits) {
  if (!client.IsConnecting()) return;
  const bool handshaking = client.IsHandshaking();
  // A new attempt or a change of phase restarts the clock, so 8 s spent connecting still leaves
  // the handshake its full limit.
  if (client.connection() != connection_ || handshaking != handshaking_) {
    connection_ = client.connection();
    handshaking_ = handshaking;
    phaseStart_ = now;
  }
  const double limit = handshaking ? limits.handshakeSeconds : limits.connectSeconds;
  if (limit <= 0 || now - phaseStart_ < limit) return;
  client.Abort(handshaking ? "the game server did not answer the handshake within " + Seconds(limit) + " s"
                           : "no connection to the game server within " + Seconds(limit) + " s");
}

}  // namespace ludo
