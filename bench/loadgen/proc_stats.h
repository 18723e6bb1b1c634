// CPU time, threads and resident memory of a process, read from /proc, and this process's own CPU time.
#pragma once

#include <sys/types.h>
#include <time.h>

#include <map>

namespace ludo::loadgen {

// User + system CPU seconds of the process (fields 14 and 15 of /proc/PID/stat); negative when unreadable.
double ProcessCpuSeconds(pid_t pid);
// The same for each of its threads (/proc/PID/task/TID/stat), by thread id.
std::map<pid_t, double> ThreadCpuSeconds(pid_t pid);
// The most CPU seconds one thread used between two readings of ThreadCpuSeconds (threads born between
// them count from zero).
double BusiestThreadSeconds(const std::map<pid_t, double>& before, const std::map<pid_t, double>& after);
// Threads of the process (Threads of /proc/PID/status); negative when unreadable.
int ProcessThreadCount(pid_t pid);
// Resident set size in MiB (VmRSS of /proc/PID/status); negative when unreadable.
double ProcessRssMiB(pid_t pid);
// CPU seconds used by this process so far (all threads).
double OwnCpuSeconds();
// CPU seconds of a thread of this process, read from its CPU-time clock (pthread_getcpuclockid); 0 when unreadable.
double ThreadClockSeconds(clockid_t clock);

}  // namespace ludo::loadgen
