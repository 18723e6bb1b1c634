// The measuring window as the request and match modes run it: warm-up, the window with the CPU sampled at its
// ends and the server's memory at its end, then the grace, after which the workers stop.
#pragma once

#include <thread>
#include <vector>

#include "bench/loadgen/load_worker.h"
#include "bench/loadgen/proc_stats.h"
#include "bench/loadgen/report.h"

namespace ludo::loadgen {

// The CPU seconds of each worker (anything with CpuSeconds()).
template <typename Workers>
std::vector<double> WorkerCpu(const Workers& workers) {
  std::vector<double> seconds;
  for (const auto& w : workers) seconds.push_back(w->CpuSeconds());
  return seconds;
}

struct WindowSamples {
  CpuSample start, end;
  double server_rss_mb = 0;
};

template <typename Workers>
WindowSamples RunWindow(const Options& options, Shared& shared, Workers& workers) {
  const auto seconds = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  shared.window.Open(Clock::now() + seconds(options.warmup_seconds), seconds(options.seconds),
                     seconds(options.grace_seconds));
  std::this_thread::sleep_until(shared.window.start());
  WindowSamples s;
  s.start = Sample(options.server_pid, WorkerCpu(workers));
  std::this_thread::sleep_until(shared.window.end());
  s.end = Sample(options.server_pid, WorkerCpu(workers));
  s.server_rss_mb = ProcessRssMiB(options.server_pid);
  std::this_thread::sleep_until(shared.window.cutoff());
  for (auto& w : workers) w->Stop();
  return s;
}

}  // namespace ludo::loadgen
