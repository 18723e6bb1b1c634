// Measures what one TCP send plus one receive of a small message costs on this machine's loopback:
// the least a server spends per round trip, whatever its own code does.
#pragma once

namespace ludo::loadgen {

// CPU microseconds for one 100-byte send and its receive on a connected loopback pair, in one thread.
double LoopbackSendReceiveMicros(int iterations = 200000);

}  // namespace ludo::loadgen
