// Counts heap allocations made by the benchmark program (global operator new is replaced in main.cpp).
#pragma once

#include <cstdint>

namespace ludo::bench {
// Number of calls to the global operator new since the program started.
std::uint64_t AllocationCount();
}  // namespace ludo::bench
