// One thread of match mode: its own io_context and a share of the bots, with what they counted.
#pragma once

#include <time.h>

#include <asio.hpp>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "bench/loadgen/load_worker.h"
#include "bench/loadgen/tally.h"
#include "rules/seeded_random.h"
#include "tools/ludo-bot/bot_connection.h"

namespace ludo::loadgen {

// What a worker's bots counted beside the rolls' round trips (which Tally keeps).
struct MatchCounts {
  std::uint64_t matches = 0;          // matches won by a bot inside the window: each match has one winner
  std::uint64_t frames_sent = 0;      // frames the bots wrote inside the window
  std::uint64_t frames_received = 0;  // frames the bots read inside the window
  std::uint64_t resyncs = 0;          // times a bot's copy of the board disagreed and it asked for "Info"
};

class MatchWorker {
 public:
  MatchWorker(Shared& shared, int bots, std::uint64_t seed);
  ~MatchWorker();
  void Start();
  // Files every roll still unanswered as late, then stops the thread; afterwards the counts may be read.
  void Stop();
  const Tally& tally() const { return tally_; }
  const MatchCounts& counts() const { return counts_; }
  double CpuSeconds() const;

 private:
  class BotCounter;

  Shared& shared_;
  asio::io_context io_{1};
  rules::SeededRandom random_;
  std::vector<std::unique_ptr<BotCounter>> counters_;
  std::vector<std::unique_ptr<bot::BotConnection>> bots_;
  Tally tally_;
  MatchCounts counts_;
  bool stopping_ = false;  // connections closed from here on are the run's end, not losses
  std::thread thread_;
  clockid_t cpu_clock_{};
};

}  // namespace ludo::loadgen
