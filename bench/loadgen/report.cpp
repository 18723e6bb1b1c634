// Printing of the figures and the CPU samples they are made of.
#include "bench/loadgen/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench/loadgen/proc_stats.h"

namespace ludo::loadgen {

// Prints figures as "name: value" lines and takes the CPU samples behind some of them. A caller
// takes one sample at each end of a stretch of time and passes the earlier as a and the later as
// b. The differences are divided by the time between them, so the two must not be taken at the
// same moment.
void Print(const char* name, double value) { std::printf("%s: %.3f\n", name, value); }

double PercentileMs(const std::vector<std::uint32_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  // For 5 values and p = 0.5, 2.5 rounds up to rank 3, which is index 2. The lower bound of 1
  // keeps rank - 1 from wrapping when p is 0.
  const auto rank =
      std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size()))));
  return sorted[rank - 1] / 1000.0;
}

void PrintPercentiles(const char* prefix, std::vector<std::uint32_t>& values) {
  // Sorts the caller's own vector, which stays sorted afterwards.
  std::sort(values.begin(), values.end());
  const std::string p(prefix);
  Print((p + "_p50_ms").c_str(), PercentileMs(values, 0.50));
  Print((p + "_p99_ms").c_str(), PercentileMs(values, 0.99));
  Print((p + "_p999_ms").c_str(), PercentileMs(values, 0.999));
  Print((p + "_max_ms").c_str(), values.empty() ? 0 : values.back() / 1000.0);
}

CpuSample Sample(pid_t server, std::vector<double> worker_cpu_seconds) {
  return {Clock::now(), ProcessCpuSeconds(server), ThreadCpuSeconds(server), OwnCpuSeconds(),
          std::move(worker_cpu_seconds)};
}

double PrintServerCpu(pid_t server, const CpuSample& a, const CpuSample& b) {
  const double elapsed = std::chrono::duration<double>(b.at - a.at).count();
  const double cpu = b.server - a.server;
  Print("server_cpu_seconds", cpu);
  Print("server_cpu_percent", 100 * cpu / elapsed);
  // Read at the time of printing, not from the samples, so the server must still be running.
  std::printf("server_threads: %d\n", ProcessThreadCount(server));
  Print("server_busiest_thread_cpu_percent", 100 * BusiestThreadSeconds(a.server_threads, b.server_threads) / elapsed);
  return cpu;
}

void PrintLoadGenCpu(const CpuSample& a, const CpuSample& b) {
  const double elapsed = std::chrono::duration<double>(b.at - a.at).count();
  double busiest = 0;
  // Workers are paired by position, so both samples must list them in the same order.
  for (std::size_t i = 0; i < a.workers.size() && i < b.workers.size(); ++i)
    busiest = std::max(busiest, b.workers[i] - a.workers[i]);
  Print("loadgen_cpu_seconds", b.own - a.own);
  Print("loadgen_cpu_cores_used", (b.own - a.own) / elapsed);
  Print("loadgen_busiest_worker_cpu_percent", 100 * busiest / elapsed);
}

}  // namespace ludo::loadgen
