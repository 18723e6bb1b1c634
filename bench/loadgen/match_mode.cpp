// Match mode: sets up the workers' bots, measures over the window and prints the match figures and the verdict.
#include "bench/loadgen/match_mode.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "bench/loadgen/loopback_floor.h"
#include "bench/loadgen/match_worker.h"
#include "bench/loadgen/proc_stats.h"
#include "bench/loadgen/report.h"
#include "bench/loadgen/verdict.h"
#include "bench/loadgen/window_run.h"

namespace ludo::loadgen {

namespace {
using MatchWorkers = std::vector<std::unique_ptr<MatchWorker>>;
}  // namespace

// Spreads the bots over worker threads, waits for them to be set up, runs the timed window and
// adds the workers' tallies and match counts into the totals that the printed figures come from.
// One Shared object carries the options, the window and the ready and failed counters; it is
// declared before the workers, so it outlives them. The exit value is what Verdict makes of the
// summed losses and round trips.
int RunMatchMode(const Options& options) {
  const int bots = options.connections;
  // Without an explicit count there is one thread per 400 bots, from 1 to 8: 1000 bots get 2
  // threads, 4000 get 8.
  const int threads = options.threads > 0 ? options.threads : std::clamp(bots / 400, 1, 8);
  Shared shared(options);
  MatchWorkers workers;
  // The remainder goes to the first threads, so 10 bots on 4 threads are split 3, 3, 2, 2.
  for (int t = 0; t < threads; ++t)
    workers.push_back(std::make_unique<MatchWorker>(shared, bots / threads + (t < bots % threads ? 1 : 0),
                                                    0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(t + 1)));
  for (auto& w : workers) w->Start();
  const auto setup_deadline = Clock::now() + std::chrono::seconds(120);
  // Failed bots count as settled, so they do not hold up the run; after 120 seconds it goes on
  // with whatever is ready.
  while (shared.ready.load() + shared.failed.load() < bots && Clock::now() < setup_deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  std::printf("mode: match\n");
  std::printf("pace: %s\n", options.human_pace ? "human" : "flat");
  std::printf("matches: %d\n", options.matches);
  std::printf("connections: %d\n", bots);
  std::printf("connections_ready: %d\n", shared.ready.load());
  std::printf("loadgen_threads: %d\n", threads);
  // Piped output is buffered, so without the flush a reader would not see these lines before the
  // window begins.
  std::fflush(stdout);

  const WindowSamples samples = RunWindow(options, shared, workers);
  Tally sum;
  MatchCounts counts;
  for (const auto& w : workers) {
    sum.Add(w->tally());
    counts.matches += w->counts().matches;
    counts.frames_sent += w->counts().frames_sent;
    counts.frames_received += w->counts().frames_received;
    counts.resyncs += w->counts().resyncs;
  }
  const double window = options.seconds;
  const double rolls = static_cast<double>(sum.round_trips);
  // With no rolls in the window the figure is 0 instead of a division by zero.
  const auto per_roll = [rolls](double x) { return rolls > 0 ? x / rolls : 0; };
  const double messages = static_cast<double>(counts.frames_sent + counts.frames_received);
  Print("window_seconds", window);
  Print("grace_seconds", options.grace_seconds);
  Print("matches_per_second", static_cast<double>(counts.matches) / window);
  Print("rolls_per_second", rolls / window);
  std::printf("rolls_in_window: %llu\n", static_cast<unsigned long long>(sum.in_window));
  std::printf("rolls_answered: %llu\n", static_cast<unsigned long long>(sum.answered));
  Print("messages_per_roll", per_roll(messages));
  Print("messages_sent_per_roll", per_roll(static_cast<double>(counts.frames_sent)));
  Print("messages_received_per_roll", per_roll(static_cast<double>(counts.frames_received)));
  PrintPercentiles("dice_round_trip", sum.latencies_us);
  std::printf("resyncs: %llu\n", static_cast<unsigned long long>(counts.resyncs));
  const double server_cpu = PrintServerCpu(options.server_pid, samples.start, samples.end);
  Print("rolls_per_server_cpu_second", server_cpu > 0 ? rolls / server_cpu : 0);
  Print("server_rss_mb", samples.server_rss_mb);
  PrintLoadGenCpu(samples.start, samples.end);
  // The kernel's loopback cost of one message on the server's side (half a send and receive pair), and the
  // rolls per CPU-second it alone would allow with this many messages per roll.
  const double per_message_us = LoopbackSendReceiveMicros() / 2;
  Print("loopback_us_per_message", per_message_us);
  // At 5 us per message and 8 messages per roll, a roll costs 40 us and the ceiling is 25000. A
  // failed loopback measurement is negative and prints 0 here.
  Print("rolls_per_cpu_second_ceiling",
        per_message_us > 0 && messages > 0 ? 1e6 / (per_message_us * per_roll(messages)) : 0);
  return Verdict(options, shared, sum.losses, sum.round_trips, true);
}

}  // namespace ludo::loadgen
