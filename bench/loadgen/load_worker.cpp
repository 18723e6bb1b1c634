// Connections of one worker: handshake, guest login, room or member set-up, then echo or login requests.
#include "bench/loadgen/load_worker.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "bench/loadgen/source_address.h"
#include "protocol/frame.h"
#include "protocol/message_codec.h"

namespace ludo::loadgen {

namespace pr = protocol;
using asio::ip::tcp;

namespace {
constexpr std::int32_t kSeqSentinel = 0x7A5B3C1D;

enum class Phase { kConnecting, kHandshake, kLogin, kBenchMember, kRoom, kSignUp, kSteady, kDead };

// The echo request: seq plus five small fields, encoded once; only the seq bytes change per request.
// answer_bytes is the size of the server's echo of it, which tells a served request from a refusal.
pr::Bytes EchoFrame(std::int32_t room, std::size_t& seq_offset, std::size_t& answer_bytes) {
  pr::ParamObject p;
  p.PutInt("seq", kSeqSentinel);
  p.PutUtfString("player", "red");
  p.PutInt("token", 3);
  p.PutUtfString("move", "step");
  p.PutInt("count", 6);
  p.PutBool("turnOver", false);
  pr::Bytes frame;
  pr::AppendFrame(frame, pr::ExtensionResponse{"echo", room, p});
  answer_bytes = frame.size() - 4;
  frame.clear();
  pr::AppendFrame(frame, pr::ExtensionRequest{"echo", room, p});
  const std::uint8_t sentinel[4] = {0x7A, 0x5B, 0x3C, 0x1D};
  seq_offset =
      static_cast<std::size_t>(std::search(frame.begin(), frame.end(), sentinel, sentinel + 4) - frame.begin());
  return frame;
}

std::string MemberName(int index) { return "lg" + std::to_string(::getpid()) + "x" + std::to_string(index); }
}  // namespace

struct Worker::Conn {
  explicit Conn(asio::io_context& io, int i) : socket(io), timer(io), index(i) {}
  tcp::socket socket;
  asio::steady_timer timer;
  int index;
  Phase phase = Phase::kConnecting;
  std::array<std::uint8_t, 16 * 1024> read_buffer{};
  pr::Bytes in, out, writing;
  bool write_in_flight = false;
  pr::Bytes request;             // the steady request, pre-encoded
  std::size_t answer_bytes = 0;  // payload size of the served answer (0: every answer is read)
  std::size_t seq_offset = 0;
  std::int32_t seq = 0;
  std::deque<Clock::time_point> in_flight;  // send (closed loop) or scheduled (open loop) times, oldest first
  Clock::time_point next_send{};
};

Worker::Worker(Shared& shared, std::vector<int> indexes) : shared_(shared) {
  for (int i : indexes) conns_.push_back(std::make_unique<Conn>(io_, i));
}

Worker::~Worker() { Stop(); }

void Worker::Start() {
  for (auto& c : conns_) Connect(*c);
  KeepAlive();
  thread_ = std::thread([this] {
    if (!shared_.options.busy_poll) return static_cast<void>(io_.run());
    // Busy polling keeps the worker awake, so the server's sends never pay for waking it up.
    auto guard = asio::make_work_guard(io_);
    while (!io_.stopped()) io_.poll();
  });
}

void Worker::Stop() {
  if (!thread_.joinable()) return;
  asio::post(io_, [this] {
    stopping_ = true;
    for (auto& c : conns_) {
      asio::error_code ignored;
      c->timer.cancel();
      c->socket.close(ignored);
    }
    keepalive_timer_.cancel();
    io_.stop();
  });
  thread_.join();
}

void Worker::KeepAlive() {
  keepalive_timer_.expires_after(std::chrono::seconds(10));
  keepalive_timer_.async_wait([this](const asio::error_code& ec) {
    if (ec) return;
    pr::Bytes frame;
    pr::AppendFrame(frame, pr::KeepAlive{});
    for (auto& c : conns_)
      if (c->phase == Phase::kSteady && shared_.options.mode == Mode::kIdle) Send(*c, frame);
    KeepAlive();
  });
}

void Worker::Connect(Conn& c) {
  if (!OpenFromSource(c.socket, shared_.options, c.index)) return Fail(c);
  c.socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), shared_.options.port),
                         [this, &c](const asio::error_code& ec) {
                           if (ec) return Fail(c, Loss::kByServer);
                           asio::error_code ignored;
                           c.socket.set_option(tcp::no_delay(true), ignored);
                           c.phase = Phase::kHandshake;
                           pr::Bytes frame;
                           pr::AppendFrame(frame, pr::Handshake{});
                           Send(c, frame);
                           Read(c);
                         });
}

void Worker::Fail(Conn& c, Loss loss) {
  if (c.phase == Phase::kDead || stopping_) return;
  c.phase = Phase::kDead;
  shared_.failed.fetch_add(1);
  if (loss == Loss::kByServer) ++tally_.losses.closed_by_server;
  asio::error_code ignored;
  c.timer.cancel();
  c.socket.close(ignored);
}

void Worker::Send(Conn& c, const pr::Bytes& frame) {
  c.out.insert(c.out.end(), frame.begin(), frame.end());
  if (!c.write_in_flight) Write(c);
}

void Worker::Write(Conn& c) {
  c.writing.swap(c.out);
  c.out.clear();
  c.write_in_flight = true;
  asio::async_write(c.socket, asio::buffer(c.writing), [this, &c](const asio::error_code& ec, std::size_t) {
    c.write_in_flight = false;
    c.writing.clear();
    if (ec) return Fail(c, Loss::kByServer);
    if (!c.out.empty()) Write(c);
  });
}

void Worker::Read(Conn& c) {
  c.socket.async_read_some(asio::buffer(c.read_buffer), [this, &c](const asio::error_code& ec, std::size_t n) {
    if (ec) return Fail(c, Loss::kByServer);
    c.in.insert(c.in.end(), c.read_buffer.begin(), c.read_buffer.begin() + static_cast<std::ptrdiff_t>(n));
    std::size_t offset = 0;
    for (;;) {
      std::span<const std::uint8_t> payload;
      std::size_t consumed = 0;
      const auto status = pr::SplitFrame(std::span(c.in).subspan(offset), pr::kDefaultMaxFrameBytes, payload, consumed);
      if (status == pr::FrameStatus::kNeedMore) break;
      if (status == pr::FrameStatus::kTooLarge) return Fail(c);
      offset += consumed;
      OnFrame(c, payload);
      if (c.phase == Phase::kDead) return;
    }
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(offset));
    Read(c);
  });
}

void Worker::Record(Clock::time_point since) {
  if (!shared_.measuring.load(std::memory_order_relaxed)) return;
  ++tally_.round_trips;
  tally_.latencies_us.push_back(
      static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count()));
}

void Worker::OnFrame(Conn& c, std::span<const std::uint8_t> payload) {
  const auto type = static_cast<pr::MessageType>(payload[0]);
  if (c.phase == Phase::kSteady) {
    // The hot path looks only at the type byte; the server's answers come in request order.
    // An answer of the echo's size is served; any other is read to tell a refusal.
    if (type == pr::MessageType::kExtensionResponse && !c.in_flight.empty()) {
      const auto since = c.in_flight.front();
      c.in_flight.pop_front();
      if (payload.size() == c.answer_bytes || !IsRefusal(payload)) Record(since);
      if (shared_.options.rate <= 0) SendEcho(c, Clock::now());
    } else if (type == pr::MessageType::kPublicMessageNotice && shared_.measuring.load(std::memory_order_relaxed)) {
      ++tally_.public_messages;
    } else if (type == pr::MessageType::kError) {
      ++tally_.losses.errors;
    } else if (type == pr::MessageType::kDisconnect) {
      OnGoodbye(c, payload);
    }
    return;
  }
  pr::Message m;
  if (!pr::DecodeMessage(payload, m)) return Fail(c);
  if (std::holds_alternative<pr::Disconnect>(m)) return OnGoodbye(c, payload);
  if (std::holds_alternative<pr::Error>(m)) {
    ++tally_.losses.errors;
    return;
  }
  if (auto* e = std::get_if<pr::LoginError>(&m)) {
    Refused(e->message);
    return Fail(c);
  }
  if (auto* e = std::get_if<pr::JoinRoomError>(&m)) {
    Refused(e->message);
    return Fail(c);
  }
  if (std::holds_alternative<pr::HandshakeOk>(m)) {
    c.phase = Phase::kLogin;
    pr::Bytes frame;
    pr::AppendFrame(frame, pr::Login{"TavloLudoZone", "", "", {}});
    return Send(c, frame);
  }
  if (std::holds_alternative<pr::LoginOk>(m)) {
    pr::Bytes frame;
    if (shared_.options.mode == Mode::kIdle) return BecomeReady(c);
    pr::ParamObject p;
    if (shared_.options.mode == Mode::kEcho) {
      // Guests may not be in rooms: the connection becomes a bench user first.
      c.phase = Phase::kBenchMember;
      pr::AppendFrame(frame, pr::ExtensionRequest{"BenchMember", pr::kNoRoom, p});
    } else {
      c.phase = Phase::kSignUp;
      for (const char* key : {"username", "name"}) p.PutUtfString(key, MemberName(c.index));
      p.PutUtfString("password", "load-password");
      p.PutUtfString("email", MemberName(c.index) + "@example.org");
      p.PutUtfString("version", "1.0");
      pr::AppendFrame(frame, pr::ExtensionRequest{"SignUp", pr::kNoRoom, p});
    }
    return Send(c, frame);
  }
  if (auto* r = std::get_if<pr::ExtensionResponse>(&m); r && !r->params.GetBool("status")) {
    Refused(r->command + ": " + r->params.GetUtfString("message"));
    return Fail(c);
  }
  if (auto* r = std::get_if<pr::ExtensionResponse>(&m);
      r && r->command == "BenchMember" && c.phase == Phase::kBenchMember) {
    c.phase = Phase::kRoom;
    pr::ParamObject p;
    p.PutUtfString("name", "bench-" + std::to_string(c.index / 4));
    p.PutBool("join", true);
    pr::Bytes frame;
    pr::AppendFrame(frame, pr::ExtensionRequest{"BenchRoom", pr::kNoRoom, p});
    return Send(c, frame);
  }
  if (auto* joined = std::get_if<pr::JoinRoomOk>(&m); joined && c.phase == Phase::kRoom) {
    c.request = EchoFrame(joined->room.id, c.seq_offset, c.answer_bytes);
    return BecomeReady(c);
  }
  if (auto* r = std::get_if<pr::ExtensionResponse>(&m); r && r->command == "SignUp" && c.phase == Phase::kSignUp) {
    pr::ParamObject p;
    p.PutUtfString("username", MemberName(c.index));
    p.PutUtfString("password", "load-password");
    p.PutUtfString("version", "1.0");
    pr::AppendFrame(c.request, pr::ExtensionRequest{"Login", pr::kNoRoom, p});
    return BecomeReady(c);
  }
}

void Worker::OnGoodbye(Conn& c, std::span<const std::uint8_t> payload) {
  pr::Message m;
  if (tally_.losses.first_goodbye.empty() && pr::DecodeMessage(payload, m))
    if (auto* d = std::get_if<pr::Disconnect>(&m)) tally_.losses.first_goodbye = d->reason;
  Fail(c, Loss::kByServer);
}

bool Worker::IsRefusal(std::span<const std::uint8_t> payload) {
  pr::Message m;
  const auto* r = pr::DecodeMessage(payload, m) ? std::get_if<pr::ExtensionResponse>(&m) : nullptr;
  // Echo answers carry no status; a login's answer and every refusal before a handler do.
  const bool refused =
      !r || r->params.ContainsKey("errorCode") || (r->params.ContainsKey("status") && !r->params.GetBool("status"));
  if (refused)
    Refused(r ? r->command + ": " + r->params.GetUtfString("message") : std::string("an answer that does not decode"));
  return refused;
}

void Worker::Refused(const std::string& why) {
  ++tally_.losses.refusals;
  if (tally_.losses.first_refusal.empty()) tally_.losses.first_refusal = why;
}

void Worker::BecomeReady(Conn& c) {
  c.phase = Phase::kSteady;
  shared_.ready.fetch_add(1);
  if (shared_.options.mode == Mode::kIdle) return;
  if (shared_.options.rate > 0) {
    // Each connection's schedule starts at its own phase of the interval, so requests arrive spread out
    // as from independent players instead of in one synchronized burst.
    const double phase = static_cast<double>((c.index * 7919) % 1000) / 1000.0;
    c.next_send = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(phase / shared_.options.rate));
    return Schedule(c);
  }
  SendEcho(c, Clock::now());
}

void Worker::SendEcho(Conn& c, Clock::time_point stamp) {
  if (c.seq_offset > 0) {
    ++c.seq;
    const std::uint32_t s = static_cast<std::uint32_t>(c.seq);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(s >> 24), static_cast<std::uint8_t>(s >> 16),
                                   static_cast<std::uint8_t>(s >> 8), static_cast<std::uint8_t>(s)};
    std::memcpy(c.request.data() + c.seq_offset, bytes, 4);
  }
  c.in_flight.push_back(stamp);
  Send(c, c.request);
}

// Open loop: requests leave on a fixed schedule whatever the answers do; latency counts from the schedule.
void Worker::Schedule(Conn& c) {
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / shared_.options.rate));
  c.timer.expires_at(c.next_send);
  c.timer.async_wait([this, &c, interval](const asio::error_code& ec) {
    if (ec || c.phase == Phase::kDead) return;
    const auto now = Clock::now();
    while (c.next_send <= now) {
      SendEcho(c, c.next_send);
      c.next_send += interval;
    }
    Schedule(c);
  });
}

}  // namespace ludo::loadgen
