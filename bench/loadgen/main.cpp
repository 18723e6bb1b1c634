// ludo-loadgen: drives a running ludo-server over loopback and prints throughput, latency, CPU and memory figures.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "bench/loadgen/load_worker.h"
#include "bench/loadgen/loopback_floor.h"
#include "bench/loadgen/options.h"
#include "bench/loadgen/proc_stats.h"
#include "bench/loadgen/slow_frame_flood.h"

namespace {

using namespace ludo::loadgen;

void RaiseFileLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

void Print(const char* name, double value) { std::printf("%s: %.3f\n", name, value); }

// What went wrong in the whole run, from every worker.
Losses Sum(const std::vector<std::unique_ptr<Worker>>& workers) {
  Losses l;
  for (const auto& w : workers) l.Add(w->tally().losses);
  return l;
}

// Prints the counts of what went wrong; when the run's figures do not stand, says why in one line on
// standard error and returns 1, else 0.
int Verdict(const Options& options, const Shared& shared, const Losses& l, std::uint64_t round_trips,
            bool measures_round_trips) {
  const int failed = shared.failed.load();
  std::printf("connections_failed: %d\n", failed);
  std::printf("connections_closed_by_server: %llu\n", static_cast<unsigned long long>(l.closed_by_server));
  std::printf("errors_received: %llu\n", static_cast<unsigned long long>(l.errors));
  std::printf("refusals: %llu\n", static_cast<unsigned long long>(l.refusals));
  std::string why;
  if (failed > 0) {
    why = std::to_string(failed) + " of " + std::to_string(options.connections) + " connections lost, " +
          std::to_string(l.closed_by_server) + " closed by the server";
    if (!l.first_goodbye.empty()) why += " (\"" + l.first_goodbye + "\")";
    if (l.refusals > 0) why += ", " + std::to_string(l.refusals) + " refused (\"" + l.first_refusal + "\")";
  } else if (shared.ready.load() < options.connections) {
    why = "only " + std::to_string(shared.ready.load()) + " of " + std::to_string(options.connections) +
          " connections got ready";
  } else if (l.errors > 0 || l.refusals > 0) {
    why = std::to_string(l.errors) + " error frames and " + std::to_string(l.refusals) + " refusals from the server";
    if (l.refusals > 0) why += " (\"" + l.first_refusal + "\")";
  } else if (measures_round_trips && round_trips == 0) {
    why = "no round trips in the window";
  }
  if (why.empty()) return 0;
  std::fflush(stdout);
  std::fprintf(stderr, "ludo-loadgen: invalid run: %s\n", why.c_str());
  return 1;
}

double Percentile(const std::vector<std::uint32_t>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto i = std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())));
  return sorted[i] / 1000.0;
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
  const int threads = options.threads > 0 ? options.threads : std::clamp(options.connections / 100, 1, 8);
  Shared shared(options);
  const double rss_before = ProcessRssMiB(options.server_pid);

  std::vector<std::vector<int>> shares(static_cast<std::size_t>(threads));
  for (int i = 0; i < options.connections; ++i) shares[static_cast<std::size_t>(i % threads)].push_back(i);
  std::vector<std::unique_ptr<Worker>> workers;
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

  if (options.mode == Mode::kIdle) {
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(options.seconds, 5.0)));
    const double rss = ProcessRssMiB(options.server_pid);
    Print("server_rss_mb", rss);
    Print("server_rss_before_mb", rss_before);
    Print("server_rss_per_connection_kb", (rss - rss_before) * 1024.0 / std::max(1, shared.ready.load()));
    for (auto& w : workers) w->Stop();
    return Verdict(options, shared, Sum(workers), 0, false);
  }

  std::this_thread::sleep_for(std::chrono::duration<double>(options.warmup_seconds));
  const double server_cpu0 = ProcessCpuSeconds(options.server_pid);
  const double own_cpu0 = OwnCpuSeconds();
  const auto t0 = Clock::now();
  shared.measuring.store(true);
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
  shared.measuring.store(false);
  const double window = std::chrono::duration<double>(Clock::now() - t0).count();
  const double server_cpu = ProcessCpuSeconds(options.server_pid) - server_cpu0;
  const double own_cpu = OwnCpuSeconds() - own_cpu0;
  const double rss = ProcessRssMiB(options.server_pid);
  for (auto& w : workers) w->Stop();

  std::uint64_t round_trips = 0, public_messages = 0;
  std::vector<std::uint32_t> latencies;
  for (auto& w : workers) {
    round_trips += w->tally().round_trips;
    public_messages += w->tally().public_messages;
    latencies.insert(latencies.end(), w->tally().latencies_us.begin(), w->tally().latencies_us.end());
  }
  std::sort(latencies.begin(), latencies.end());
  Print("window_seconds", window);
  Print(options.mode == Mode::kLogin ? "logins_per_second" : "round_trips_per_second",
        static_cast<double>(round_trips) / window);
  Print("latency_p50_ms", Percentile(latencies, 0.50));
  Print("latency_p99_ms", Percentile(latencies, 0.99));
  Print("latency_p999_ms", Percentile(latencies, 0.999));
  Print("latency_max_ms", latencies.empty() ? 0 : latencies.back() / 1000.0);
  Print("public_messages_per_second", static_cast<double>(public_messages) / window);
  Print("server_cpu_seconds", server_cpu);
  Print("round_trips_per_server_cpu_second", server_cpu > 0 ? static_cast<double>(round_trips) / server_cpu : 0);
  Print("server_rss_mb", rss);
  Print("loadgen_cpu_seconds", own_cpu);
  Print("loadgen_cpu_cores_used", own_cpu / window);
  // What the kernel alone charges per round trip (one receive and one send), for judging the figures.
  const double floor_us = LoopbackSendReceiveMicros();
  Print("loopback_send_receive_us", floor_us);
  Print("round_trips_per_cpu_second_ceiling", floor_us > 0 ? 1e6 / floor_us : 0);
  return Verdict(options, shared, Sum(workers), round_trips, true);
}
