// Whether a run's figures stand: prints what went wrong and, when anything did, one line saying so.
#pragma once

#include <cstdint>

#include "bench/loadgen/load_worker.h"

namespace ludo::loadgen {

// Prints the counts of what went wrong; when the run's figures do not stand, says why in one line on
// standard error ("ludo-loadgen: invalid run: ...", every reason) and returns 1, else 0.
// measures_round_trips: a run without any round trip in its window has no figures.
int Verdict(const Options& options, const Shared& shared, const Losses& losses, std::uint64_t round_trips,
            bool measures_round_trips);

}  // namespace ludo::loadgen
