// ludo-loadgen: drives a running ludo-server over loopback and prints throughput, latency, CPU and memory figures.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>

#include "bench/loadgen/load_worker.h"
#include "bench/loadgen/loopback_floor.h"
#include "bench/loadgen/match_mode.h"
#include "bench/loadgen/options.h"
#include "bench/loadgen/proc_stats.h"
#include "bench/loadgen/report.h"
#include "bench/loadgen/slow_frame_flood.h"
#include "bench/loadgen/verdict.h"
#include "bench/loadgen/window_run.h"

namespace {

using namespace ludo::loadgen;
using Workers = std::vector<std::unique_ptr<Worker>>;

void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

Losses SumLosses(const Workers& workers) {
  Losses l;
  for (const auto& w : workers) l.Add(w->tally().losses);
  return l;
}

// Idle mode: the seated connections are held; the server's memory and its CPU over the hold are read.
int RunIdle(const Options& options, Shared& shared, Workers& workers, double rss_before) {
  const CpuSample a = Sample(options.server_pid, WorkerCpu(workers));
  std::this_thread::sleep_for(std::chrono::duration<double>(options.idle_hold_seconds));
  const CpuSample b = Sample(options.server_pid, WorkerCpu(workers));
  const double rss = ProcessRssMiB(options.server_pid);
  const int n = std::max(1, shared.ready.load());
  Print("idle_hold_seconds", std::chrono::duration<double>(b.at - a.at).count());
  Print("server_rss_mb", rss);
  Print("server_rss_before_mb", rss_before);
  Print("server_rss_per_connection_kb", (rss - rss_before) * 1024.0 / n);
  Print("server_rss_total_per_connection_kb", rss * 1024.0 / n);
  const double cpu = PrintServerCpu(options.server_pid, a, b);
  Print("idle_cpu_percent", 100 * cpu / std::chrono::duration<double>(b.at - a.at).count());
  for (auto& w : workers) w->Stop();
  return Verdict(options, shared, SumLosses(workers), 0, false);
}

// Echo and login modes: warm-up, the window, then the grace in which its last answers are awaited.
int RunRequests(const Options& options, Shared& shared, Workers& workers) {
  const WindowSamples samples = RunWindow(options, shared, workers);
  const CpuSample& a = samples.start;
  const CpuSample& b = samples.end;
  const double rss = samples.server_rss_mb;
  Tally sum;
  for (const auto& w : workers) sum.Add(w->tally());
  const double window = options.seconds;
  const auto per_round_trip = [&](double x) { return sum.round_trips ? x / static_cast<double>(sum.round_trips) : 0; };
  Print("window_seconds", window);
  Print("grace_seconds", options.grace_seconds);
  Print(options.mode == Mode::kLogin ? "logins_per_second" : "round_trips_per_second",
        static_cast<double>(sum.round_trips) / window);
  std::printf("requests_in_window: %llu\n", static_cast<unsigned long long>(sum.in_window));
  std::printf("requests_answered: %llu\n", static_cast<unsigned long long>(sum.answered));
  PrintPercentiles("latency", sum.latencies_us);
  if (options.rate > 0) {
    // How far behind its own schedule the load generator wrote: its share of the latency.
    std::sort(sum.send_lags_us.begin(), sum.send_lags_us.end());
    Print("send_lag_p99_ms", PercentileMs(sum.send_lags_us, 0.99));
    Print("send_lag_max_ms", sum.send_lags_us.empty() ? 0 : sum.send_lags_us.back() / 1000.0);
  }
  Print("public_messages_per_second", static_cast<double>(sum.public_messages) / window);
  Print("public_messages_per_round_trip", per_round_trip(static_cast<double>(sum.public_messages)));
  const double server_cpu = PrintServerCpu(options.server_pid, a, b);
  Print("round_trips_per_server_cpu_second", server_cpu > 0 ? static_cast<double>(sum.round_trips) / server_cpu : 0);
  Print("server_rss_mb", rss);
  PrintLoadGenCpu(a, b);
  // What the kernel alone charges per round trip (one receive and one send), for judging the figures.
  const double floor_us = LoopbackSendReceiveMicros();
  Print("loopback_send_receive_us", floor_us);
  Print("round_trips_per_cpu_second_ceiling", floor_us > 0 ? 1e6 / floor_us : 0);
  return Verdict(options, shared, sum.losses, sum.round_trips, true);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!ParseOptions(argc, argv, options, &error)) {
    std::fprintf(stderr, "ludo-loadgen: %s\n%s", error.c_str(), Usage());
    return 2;
  }
  RaiseFileLimit();
  if (options.mode == Mode::kSlowFrame) return RunSlowFrameFlood(options);
  if (options.mode == Mode::kMatch) return RunMatchMode(options);
  const int threads = options.threads > 0 ? options.threads : std::clamp(options.connections / 100, 1, 8);
  Shared shared(options);
  const double rss_before = ProcessRssMiB(options.server_pid);

  std::vector<std::vector<int>> shares(static_cast<std::size_t>(threads));
  for (int i = 0; i < options.connections; ++i) shares[static_cast<std::size_t>(i % threads)].push_back(i);
  Workers workers;
  for (auto& share : shares) workers.push_back(std::make_unique<Worker>(shared, std::move(share)));
  for (auto& w : workers) w->Start();

  const auto setup_deadline = Clock::now() + std::chrono::seconds(120);
  while (shared.ready.load() + shared.failed.load() < options.connections && Clock::now() < setup_deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  const char* mode = options.mode == Mode::kEcho ? "echo" : options.mode == Mode::kIdle ? "idle" : "login";
  std::printf("mode: %s\n", mode);
  std::printf("connections: %d\n", options.connections);
  std::printf("connections_ready: %d\n", shared.ready.load());
  std::printf("loadgen_threads: %d\n", threads);
  if (options.rate > 0) Print("offered_requests_per_second", options.rate * options.connections);
  // The set-up is done and the warm-up (or the hold) begins now: a script reading these lines may start
  // its own observation of the server from here.
  std::fflush(stdout);

  if (options.mode == Mode::kIdle) return RunIdle(options, shared, workers, rss_before);
  return RunRequests(options, shared, workers);
}
