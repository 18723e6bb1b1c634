// The slow-frame flood: connections that each announce one large frame before the handshake and send it
// slowly, as a client holding the server's memory without an account would.
#pragma once

#include "bench/loadgen/options.h"

namespace ludo::loadgen {

// Runs the flood for options.seconds, prints the server's memory before and at the end of it and how
// the server answered (name: value lines); returns the exit status.
int RunSlowFrameFlood(const Options& options);

}  // namespace ludo::loadgen
