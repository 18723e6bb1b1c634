// The bots of one match-mode thread and the counting of what they do.
#include "bench/loadgen/match_worker.h"

#include <pthread.h>

#include "bench/loadgen/proc_stats.h"

namespace ludo::loadgen {

// Counts one bot's rolls, frames, matches and troubles into its worker's tally.
class MatchWorker::BotCounter final : public bot::ConnectionObserver {
 public:
  explicit BotCounter(MatchWorker& worker) : w_(worker) {}

  // Stamps the roll with the present moment. That stamp, not the time of the answer, decides
  // whether the roll is measured.
  void RollSent() override {
    roll_sent_ = Clock::now();
    w_.tally_.Scheduled(w_.shared_.window, *roll_sent_);
  }
  void RollAnswered() override {
    // An answer with no roll pending is ignored. Clearing the stamp after Served keeps Closed or
    // Unanswered from filing the same roll again.
    if (!roll_sent_) return;
    w_.tally_.Served(w_.shared_.window, *roll_sent_, Clock::now());
    roll_sent_.reset();
  }
  void MatchEnded(bool won) override {
    if (won && InWindow()) ++w_.counts_.matches;
  }
  void Resynced() override { ++w_.counts_.resyncs; }
  void Trouble(const std::string& what) override {
    ++w_.tally_.losses.refusals;
    if (w_.tally_.losses.first_refusal.empty()) w_.tally_.losses.first_refusal = what;
  }
  void ErrorFrame(const std::string& message) override {
    ++w_.tally_.losses.errors;
    // Error frames share this text with Trouble, and only the first of either kind is kept. The
    // prefix tells them apart.
    if (w_.tally_.losses.first_refusal.empty()) w_.tally_.losses.first_refusal = "error frame: " + message;
  }
  void FrameSent() override {
    if (InWindow()) ++w_.counts_.frames_sent;
  }
  void FrameReceived() override {
    if (InWindow()) ++w_.counts_.frames_received;
  }
  void SignedIn(const std::string&) override { w_.shared_.ready.fetch_add(1); }
  void Closed(const std::string& why, bool by_server) override {
    if (w_.stopping_) return;
    w_.shared_.failed.fetch_add(1);
    if (by_server) {
      ++w_.tally_.losses.closed_by_server;
      if (w_.tally_.losses.first_goodbye.empty()) w_.tally_.losses.first_goodbye = why;
    }
    // A roll in flight when the connection breaks is filed as lost. The reset then keeps
    // Unanswered from filing it as late too.
    if (roll_sent_) w_.tally_.Lost(w_.shared_.window, *roll_sent_);
    roll_sent_.reset();
  }
  // At the run's end: a roll still unanswered is late.
  void Unanswered() {
    if (roll_sent_) w_.tally_.Unanswered(w_.shared_.window, *roll_sent_);
    roll_sent_.reset();
  }

 private:
  bool InWindow() const { return w_.shared_.window.Contains(Clock::now()); }
  MatchWorker& w_;
  std::optional<Clock::time_point> roll_sent_;
};

MatchWorker::MatchWorker(Shared& shared, int bots, std::uint64_t seed) : shared_(shared), random_(seed) {
  const Options& o = shared.options;
  const asio::ip::tcp::endpoint server(asio::ip::address_v4::loopback(), o.port);
  for (int i = 0; i < bots; ++i) {
    bot::BotOptions b;
    b.players = 4;
    b.fee = o.fee;
    b.pace = o.human_pace ? bot::Pace::kHuman : bot::Pace::kFlat;
    // Bots 0 to 3 get colors 1 to 4, and bot 4 starts again at 1.
    b.color = 1 + i % 4;
    // The bot holds a reference to its counter, so the counter is made first. It lives behind a
    // unique_ptr, so its address stays the same when the vector grows.
    counters_.push_back(std::make_unique<BotCounter>(*this));
    bots_.push_back(std::make_unique<bot::BotConnection>(
        io_, server, std::make_unique<bot::BenchSignIn>(o.bench_amount), b, *counters_.back(), random_));
  }
}

MatchWorker::~MatchWorker() { Stop(); }

void MatchWorker::Start() {
  // The bots start before the thread, because run() returns as soon as the io_context has no work.
  for (auto& b : bots_) b->Start();
  thread_ = std::thread([this] { io_.run(); });
  pthread_getcpuclockid(thread_.native_handle(), &cpu_clock_);
}

void MatchWorker::Stop() {
  // Lets the destructor call Stop again after an explicit Stop.
  if (!thread_.joinable()) return;
  // Runs on the worker's own thread, where the handlers run. The flag is set first so that the
  // closings caused by stopping the bots are not counted, and pending rolls are filed before the
  // bots go.
  asio::post(io_, [this] {
    stopping_ = true;
    for (auto& c : counters_) c->Unanswered();
    for (auto& b : bots_) b->Stop();
    io_.stop();
  });
  thread_.join();
}

// Gives 0 once Stop has joined the thread, so a worker's CPU has to be sampled before it is
// stopped.
double MatchWorker::CpuSeconds() const { return thread_.joinable() ? ThreadClockSeconds(cpu_clock_) : 0; }

}  // namespace ludo::loadgen
