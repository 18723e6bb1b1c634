// The slow-frame flood: each connection sends its frame's announcement, then the frame in twenty steps
// over the window, all but its last byte, so that a server which keeps unfinished frames holds nearly
// all of them when the memory is read.
#include "bench/loadgen/slow_frame_flood.h"

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/loadgen/proc_stats.h"
#include "bench/loadgen/source_address.h"
#include "protocol/frame.h"
#include "protocol/message_codec.h"
#include "protocol/message_type.h"

namespace ludo::loadgen {

namespace pr = protocol;
using asio::ip::tcp;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSteps = 20;

// The length prefix and the type byte of the announced frame; the rest follows step by step.
pr::Bytes Announcement(std::uint32_t n) {
  return {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
          static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(pr::MessageType::kExtensionRequest)};
}

struct Conn {
  explicit Conn(asio::io_context& io) : socket(io), timer(io) {}
  tcp::socket socket;
  asio::steady_timer timer;
  std::size_t left = 0;  // bytes of the frame still to send, the last one excluded
  int steps = 0;
  bool ended = false;
  std::array<std::uint8_t, 4096> read_buffer{};
  pr::FrameBuffer in{pr::kDefaultMaxFrameBytes};
};

class Flood {
 public:
  explicit Flood(const Options& options)
      : options_(options), zeros_(ChunkBytes(options), 0), header_(Announcement(options.frame_bytes)) {}

  void Start() {
    for (int i = 0; i < options_.connections; ++i) {
      conns_.push_back(std::make_unique<Conn>(io_));
      Open(*conns_.back(), i);
    }
    thread_ = std::thread([this] { io_.run(); });
  }
  void Stop() {
    asio::post(io_, [this] {
      stopping_ = true;
      for (auto& c : conns_) {
        asio::error_code ignored;
        c->timer.cancel();
        c->socket.close(ignored);
      }
      io_.stop();
    });
    thread_.join();
  }
  int opened() const { return opened_.load(); }
  int failed() const { return failed_.load(); }
  int closed_by_server() const { return closed_by_server_; }
  const std::string& first_goodbye() const { return first_goodbye_; }

 private:
  static std::size_t ChunkBytes(const Options& o) { return std::max<std::size_t>(1, (o.frame_bytes - 1) / kSteps + 1); }

  void Open(Conn& c, int index) {
    if (!OpenFromSource(c.socket, options_, index)) return static_cast<void>(failed_.fetch_add(1));
    c.socket.async_connect(
        tcp::endpoint(asio::ip::address_v4::loopback(), options_.port), [this, &c](const asio::error_code& ec) {
          if (ec) return static_cast<void>(failed_.fetch_add(1));
          opened_.fetch_add(1);
          c.left = options_.frame_bytes - 2;
          asio::async_write(c.socket, asio::buffer(header_), [this, &c](const asio::error_code& error, std::size_t) {
            if (error) return End(c);
            Step(c);
          });
          Read(c);
        });
  }
  void Step(Conn& c) {
    c.timer.expires_after(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options_.seconds / kSteps)));
    c.timer.async_wait([this, &c](const asio::error_code& ec) {
      if (ec || c.ended || c.left == 0 || ++c.steps > kSteps) return;
      const std::size_t n = std::min(c.left, zeros_.size());
      c.left -= n;
      asio::async_write(c.socket, asio::buffer(zeros_.data(), n),
                        [this, &c](const asio::error_code& error, std::size_t) {
                          if (error) return End(c);
                          Step(c);
                        });
    });
  }
  void Read(Conn& c) {
    c.socket.async_read_some(asio::buffer(c.read_buffer), [this, &c](const asio::error_code& ec, std::size_t n) {
      if (ec) return End(c);
      c.in.Append(c.read_buffer.data(), n);
      std::span<const std::uint8_t> payload;
      pr::Message m;
      while (c.in.Next(payload) == pr::FrameStatus::kFrame)  // every frame of the read, the goodbye among them
        if (pr::DecodeMessage(payload, m))
          if (auto* d = std::get_if<pr::Disconnect>(&m); d && first_goodbye_.empty()) first_goodbye_ = d->reason;
      Read(c);
    });
  }
  // The server ended the connection (a goodbye, end of stream or a reset), unless the flood is stopping.
  void End(Conn& c) {
    if (c.ended || stopping_) return;
    c.ended = true;
    ++closed_by_server_;
    c.timer.cancel();
  }

  const Options& options_;
  const pr::Bytes zeros_;
  const pr::Bytes header_;
  asio::io_context io_{1};
  std::vector<std::unique_ptr<Conn>> conns_;
  std::atomic<int> opened_{0};
  std::atomic<int> failed_{0};
  int closed_by_server_ = 0;  // read after Stop
  std::string first_goodbye_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace

int RunSlowFrameFlood(const Options& options) {
  const double rss_before = ProcessRssMiB(options.server_pid);
  Flood flood(options);
  flood.Start();
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (flood.opened() + flood.failed() < options.connections && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Read just before the last step, when the most is sent and nothing has timed out.
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds * (kSteps - 0.5) / kSteps));
  const double rss = ProcessRssMiB(options.server_pid);
  flood.Stop();
  std::printf("mode: slow-frame\nconnections: %d\nconnections_opened: %d\nconnections_failed: %d\n",
              options.connections, flood.opened(), flood.failed());
  std::printf("frame_bytes: %u\nsources: %d\n", options.frame_bytes, options.sources);
  std::printf("server_rss_before_mb: %.3f\nserver_rss_mb: %.3f\n", rss_before, rss);
  std::printf("server_rss_per_connection_kb: %.3f\n", (rss - rss_before) * 1024.0 / std::max(1, flood.opened()));
  std::printf("connections_closed_by_server: %d\n", flood.closed_by_server());
  if (!flood.first_goodbye().empty()) std::printf("first_goodbye: %s\n", flood.first_goodbye().c_str());
  return 0;
}

}  // namespace ludo::loadgen
