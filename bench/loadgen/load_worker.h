// One load-generating thread: its own io_context and a share of the connections, driving the real protocol.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/loadgen/options.h"
#include "protocol/byte_writer.h"

namespace ludo::loadgen {

using Clock = std::chrono::steady_clock;

// What the main thread and the workers share.
struct Shared {
  explicit Shared(const Options& o) : options(o) {}
  const Options& options;
  std::atomic<int> ready{0};   // connections that reached their steady phase
  std::atomic<int> failed{0};  // connections that broke
  std::atomic<bool> measuring{false};
};

// What went wrong in the whole run, which decides whether its figures stand.
struct Losses {
  std::uint64_t closed_by_server = 0;  // connections the server ended: a Disconnect, end of stream, a reset
  std::uint64_t errors = 0;            // Error frames received (rate limits, requests out of place)
  std::uint64_t refusals = 0;          // requests answered with a refusal instead of being served
  std::string first_goodbye;           // the reason of the first Disconnect received
  std::string first_refusal;           // the command and message of the first refusal

  // Adds another worker's losses; the first texts seen are kept.
  void Add(const Losses& other) {
    closed_by_server += other.closed_by_server;
    errors += other.errors;
    refusals += other.refusals;
    if (first_goodbye.empty()) first_goodbye = other.first_goodbye;
    if (first_refusal.empty()) first_refusal = other.first_refusal;
  }
};

// Counts of one worker: round trips and latencies of the measuring window, and its losses.
struct Tally {
  std::uint64_t round_trips = 0;
  std::uint64_t public_messages = 0;
  std::vector<std::uint32_t> latencies_us;
  Losses losses;
};

class Worker {
 public:
  Worker(Shared& shared, std::vector<int> connection_indexes);
  ~Worker();
  void Start();
  // Stops the thread; afterwards tally() may be read.
  void Stop();
  const Tally& tally() const { return tally_; }

 private:
  struct Conn;
  void Connect(Conn& c);
  void Read(Conn& c);
  void Send(Conn& c, const protocol::Bytes& frame);
  void Write(Conn& c);
  void OnFrame(Conn& c, std::span<const std::uint8_t> payload);
  void BecomeReady(Conn& c);
  void SendEcho(Conn& c, Clock::time_point stamp);
  void Schedule(Conn& c);
  // Ends a connection that broke; kByServer when the server ended it.
  enum class Loss { kLocal, kByServer };
  void Fail(Conn& c, Loss loss = Loss::kLocal);
  void OnGoodbye(Conn& c, std::span<const std::uint8_t> payload);
  // Reads a response that is not the expected echo answer; true when it is a refusal (counted).
  bool IsRefusal(std::span<const std::uint8_t> payload);
  void Refused(const std::string& why);
  void KeepAlive();
  void Record(Clock::time_point since);

  Shared& shared_;
  asio::io_context io_{1};
  std::vector<std::unique_ptr<Conn>> conns_;
  asio::steady_timer keepalive_timer_{io_};
  Tally tally_;
  bool stopping_ = false;  // connections closed from here on are the run's end, not losses
  std::thread thread_;
};

}  // namespace ludo::loadgen
