// CPU time and resident memory of a process, read from /proc, and this process's own CPU time.
#pragma once

#include <sys/types.h>

namespace ludo::loadgen {

// User + system CPU seconds of the process (fields 14 and 15 of /proc/PID/stat); negative when unreadable.
double ProcessCpuSeconds(pid_t pid);
// Resident set size in MiB (VmRSS of /proc/PID/status); negative when unreadable.
double ProcessRssMiB(pid_t pid);
// CPU seconds used by this process so far (all threads).
double OwnCpuSeconds();

}  // namespace ludo::loadgen
