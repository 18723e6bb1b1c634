// One load-generating thread: its own io_context and a share of the connections, driving the real protocol.
#pragma once

#include <time.h>

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "bench/loadgen/measuring_window.h"
#include "bench/loadgen/options.h"
#include "bench/loadgen/tally.h"
#include "protocol/byte_writer.h"

namespace ludo::loadgen {

// What the main thread and the workers share.
struct Shared {
  explicit Shared(const Options& o) : options(o) {}
  const Options& options;
  std::atomic<int> ready{0};   // connections that reached their steady phase
  std::atomic<int> failed{0};  // connections that broke
  MeasuringWindow window;
};

class Worker {
 public:
  Worker(Shared& shared, std::vector<int> connection_indexes);
  ~Worker();
  void Start();
  // Files every request still unanswered as late, then stops the thread; afterwards tally() may be read.
  // Called after the window's cutoff.
  void Stop();
  const Tally& tally() const { return tally_; }
  // CPU seconds the worker's thread has used so far.
  double CpuSeconds() const;

 private:
  struct Conn;
  void Connect(Conn& c);
  void Read(Conn& c);
  void Send(Conn& c, const protocol::Bytes& frame);
  void Write(Conn& c);
  void OnFrame(Conn& c, std::span<const std::uint8_t> payload);
  void OnSetUpFrame(Conn& c, std::span<const std::uint8_t> payload);
  void OnAnswer(Conn& c, std::span<const std::uint8_t> payload);
  void BecomeReady(Conn& c);
  void SendRequest(Conn& c, Clock::time_point scheduled);
  void Schedule(Conn& c);
  void KeepAlive(Conn& c);
  // Ends a connection that broke; kByServer when the server ended it.
  enum class Loss { kLocal, kByServer };
  void Fail(Conn& c, Loss loss = Loss::kLocal);
  void OnGoodbye(Conn& c, std::span<const std::uint8_t> payload);
  void Refused(const std::string& why);

  Shared& shared_;
  asio::io_context io_{1};
  std::vector<std::unique_ptr<Conn>> conns_;
  Tally tally_;
  std::chrono::milliseconds keepalive_period_{20000};
  bool stopping_ = false;  // connections closed from here on are the run's end, not losses
  std::thread thread_;
  clockid_t cpu_clock_{};  // the thread's CPU-time clock
};

}  // namespace ludo::loadgen
