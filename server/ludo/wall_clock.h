// The server's wall-clock second, read from the precise clock.
#pragma once

#include <chrono>
#include <ctime>

namespace ludo::server::ludo_ext {

// std::time() reads the kernel's coarse clock, which may still show the previous second for a few
// milliseconds after SQLite's 'now' (and other processes) have passed it; times compared with the
// store's own must not run behind it.
inline std::time_t WallClockNow() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

}  // namespace ludo::server::ludo_ext
