// Match mode: tables of four bot members playing whole matches through the match protocol, new ones as they end.
#pragma once

#include "bench/loadgen/options.h"

namespace ludo::loadgen {

// Runs the mode and prints its figures and verdict; returns the exit status.
int RunMatchMode(const Options& options);

}  // namespace ludo::loadgen
