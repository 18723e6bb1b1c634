// The figures every mode prints: "name: value" lines, percentiles, and the CPU of the server and of the workers.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <vector>

#include "bench/loadgen/measuring_window.h"

namespace ludo::loadgen {

void Print(const char* name, double value);

// Nearest rank, as other servers' benchmarks report it; `sorted` in microseconds, the result in ms.
double PercentileMs(const std::vector<std::uint32_t>& sorted, double p);
// Sorts the values (microseconds) and prints PREFIX_p50_ms, _p99_ms, _p999_ms and _max_ms.
void PrintPercentiles(const char* prefix, std::vector<std::uint32_t>& values);

// The CPU time the server, its threads, this process and each worker had used at one moment.
struct CpuSample {
  Clock::time_point at;
  double server = 0;
  std::map<pid_t, double> server_threads;
  double own = 0;
  std::vector<double> workers;
};

CpuSample Sample(pid_t server, std::vector<double> worker_cpu_seconds);

// The server's CPU between two samples: in all, as a share of one core, and of its busiest thread, which shows
// whether one thread is the bottleneck; returns its CPU seconds.
double PrintServerCpu(pid_t server, const CpuSample& a, const CpuSample& b);

// This process's CPU between two samples, and its busiest worker's: near 100 % the load generator, not the
// server, sets the pace.
void PrintLoadGenCpu(const CpuSample& a, const CpuSample& b);

}  // namespace ludo::loadgen
