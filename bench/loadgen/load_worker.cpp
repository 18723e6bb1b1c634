// Connections of one worker: handshake, guest login, room or member set-up, then echo or login requests.
#include "bench/loadgen/load_worker.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <optional>

#include "bench/loadgen/echo_shape.h"
#include "bench/loadgen/proc_stats.h"
#include "bench/loadgen/source_address.h"
#include "protocol/frame.h"
#include "protocol/lobby_names.h"
#include "protocol/message_codec.h"

namespace ludo::loadgen {

namespace pr = protocol;
namespace names = protocol::lobby;
using asio::ip::tcp;

namespace {
// The game client sends a keep-alive this often whatever else it sends.
constexpr std::chrono::milliseconds kClientKeepAlive{20000};

// Drives each connection as a state machine on the worker's single thread. Set-up frames move it
// from handshake to guest login, then through bench member and room, or through sign-up in login
// mode, until BecomeReady makes it steady. From there SendRequest queues a Pending entry and
// OnAnswer takes the oldest one off, while Fail ends a connection from whatever phase it is in.
// Handlers run on that one thread, so connections and tally need no lock; the counters shared with
// other threads are atomic.
enum class Phase { kConnecting, kHandshake, kLogin, kBenchMember, kRoom, kSignUp, kSteady, kDead };

// The process id keeps the names of concurrent runs apart. Sign-up and the later logins both build
// the name here, so it must come out the same each time.
std::string MemberName(int index) { return "lg" + std::to_string(::getpid()) + "x" + std::to_string(index); }

bool IsRefusalAnswer(const pr::ExtensionResponse& r) {
  // Echo answers carry no status; a login's answer and every refusal before a handler do.
  return r.params.ContainsKey(names::key::kErrorCode) ||
         (r.params.ContainsKey(names::key::kStatus) && !r.params.GetBool(names::key::kStatus));
}
}  // namespace

// Handlers hold a Conn by reference, so a dead one is closed but stays in conns_. That vector is
// declared after io_, so sockets and timers are destroyed before the io_context they use.
struct Worker::Conn {
  explicit Conn(asio::io_context& io, int i) : socket(io), timer(io), index(i) {}
  struct Pending {
    Clock::time_point at;  // sent (closed loop) or scheduled (open loop)
    std::int32_t seq;
  };
  tcp::socket socket;
  asio::steady_timer timer;
  int index;
  Phase phase = Phase::kConnecting;
  std::array<std::uint8_t, 16 * 1024> read_buffer{};
  // Received bytes not yet split into frames, frames waiting for the next write, and the bytes of
  // the write under way, which must not change until it completes.
  pr::Bytes in, out, writing;
  bool write_in_flight = false;
  std::optional<EchoShape> echo;  // echo mode, once seated
  pr::Bytes login_request;        // login mode
  std::int32_t seq = 0;
  std::deque<Pending> in_flight;  // oldest first: the server answers one connection's requests in order
  Clock::time_point next_send{};
};

Worker::Worker(Shared& shared, std::vector<int> indexes) : shared_(shared) {
  for (int i : indexes) conns_.push_back(std::make_unique<Conn>(io_, i));
}

Worker::~Worker() { Stop(); }

void Worker::Start() {
  // Started before the thread exists, so io_.run() finds work instead of returning at once.
  for (auto& c : conns_) Connect(*c);
  thread_ = std::thread([this] {
    // run() returns when no work is left. poll() likewise stops a context without work, which is
    // why the polling loop holds a work guard.
    if (!shared_.options.busy_poll) return static_cast<void>(io_.run());
    // Busy polling keeps the worker awake, so the server's sends never pay for waking it up.
    auto guard = asio::make_work_guard(io_);
    while (!io_.stopped()) io_.poll();
  });
  pthread_getcpuclockid(thread_.native_handle(), &cpu_clock_);
}

void Worker::Stop() {
  // A worker that was not started, or was already stopped, has nothing to join, so the destructor
  // may follow an explicit Stop.
  if (!thread_.joinable()) return;
  // Posted rather than done here, because connections and tally belong to the worker's thread
  // while it runs.
  asio::post(io_, [this] {
    for (auto& c : conns_) {
      for (const auto& p : c->in_flight) tally_.Unanswered(shared_.window, p.at);
      c->in_flight.clear();
    }
    // Set before the sockets close, so that a handler returning with an error leaves Fail early
    // and counts no loss.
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

double Worker::CpuSeconds() const { return thread_.joinable() ? ThreadClockSeconds(cpu_clock_) : 0; }

void Worker::Connect(Conn& c) {
  if (!OpenFromSource(c.socket, shared_.options, c.index)) return Fail(c);
  c.socket.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), shared_.options.port),
                         [this, &c](const asio::error_code& ec) {
                           if (ec) return Fail(c, Loss::kByServer);
                           asio::error_code ignored;
                           // Without this, Nagle's algorithm could hold back a small frame until
                           // earlier data is acknowledged, and the delay would show up as latency.
                           c.socket.set_option(tcp::no_delay(true), ignored);
                           c.phase = Phase::kHandshake;
                           pr::Bytes frame;
                           pr::AppendFrame(frame, pr::Handshake{});
                           Send(c, frame);
                           // Started once per connection; Read then renews itself, so at most one
                           // read is pending.
                           Read(c);
                         });
}

void Worker::Fail(Conn& c, Loss loss) {
  // A broken socket can fail its pending read and its pending write. The first handler to arrive
  // does the counting, and the second stops here.
  if (c.phase == Phase::kDead || stopping_) return;
  c.phase = Phase::kDead;
  shared_.failed.fetch_add(1);
  if (loss == Loss::kByServer) ++tally_.losses.closed_by_server;
  for (const auto& p : c.in_flight) tally_.Lost(shared_.window, p.at);
  c.in_flight.clear();
  asio::error_code ignored;
  c.timer.cancel();
  c.socket.close(ignored);
}

void Worker::Send(Conn& c, const pr::Bytes& frame) {
  // The frame is copied, so the caller may patch or drop its buffer at once, as EchoShape::Request
  // does on its next call.
  c.out.insert(c.out.end(), frame.begin(), frame.end());
  // One write at a time: two overlapping async_write calls on a socket could mix their bytes.
  // Frames added meanwhile leave together in the next write.
  if (!c.write_in_flight) Write(c);
}

void Worker::Write(Conn& c) {
  // Swapping keeps the capacity of both buffers, so steady traffic need not allocate for each
  // write.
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
      // payload points into c.in, so nothing may be erased from it until the loop has ended.
      offset += consumed;
      OnFrame(c, payload);
      // The frame may have ended the connection; returning here also means that no new read is
      // started.
      if (c.phase == Phase::kDead) return;
    }
    // Erased once per read, not once per frame. If 250 bytes hold two whole frames of 100, offset
    // is 200 and the last 50 bytes wait for more.
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<std::ptrdiff_t>(offset));
    Read(c);
  });
}

void Worker::OnFrame(Conn& c, std::span<const std::uint8_t> payload) {
  if (c.phase != Phase::kSteady) return OnSetUpFrame(c, payload);
  // The hot path looks only at the type byte before it compares an answer with the expected one.
  switch (static_cast<pr::MessageType>(payload[0])) {
    case pr::MessageType::kExtensionResponse: return OnAnswer(c, payload);
    case pr::MessageType::kPublicMessageNotice:
      if (shared_.window.Contains(Clock::now())) ++tally_.public_messages;
      return;
    case pr::MessageType::kError: ++tally_.losses.errors; return;
    case pr::MessageType::kDisconnect: return OnGoodbye(c, payload);
    default: return;
  }
}

void Worker::OnAnswer(Conn& c, std::span<const std::uint8_t> payload) {
  const auto now = Clock::now();
  if (c.in_flight.empty()) return tally_.BadReply("an answer with no request in flight");
  const Conn::Pending p = c.in_flight.front();
  // Removed before the answer is judged, so a wrong or refused answer still uses up its request
  // and later answers stay paired with theirs.
  c.in_flight.pop_front();
  // An echo that matches is never decoded. Login answers and mismatches take the slower path
  // below.
  bool served = c.echo && c.echo->Matches(payload, p.seq);
  if (!served) {
    pr::Message m;
    const auto* r = pr::DecodeMessage(payload, m) ? std::get_if<pr::ExtensionResponse>(&m) : nullptr;
    if (r && IsRefusalAnswer(*r)) Refused(r->command + ": " + r->params.GetUtfString(names::key::kMessage));
    else if (c.echo) tally_.BadReply(c.echo->Mismatch(payload, p.seq));
    else if (!r) tally_.BadReply("an answer that does not decode as an extension response");
    else served = true;  // a login's answer
  }
  if (served) tally_.Served(shared_.window, p.at, now);
  // Closed loop: the next request leaves as soon as an answer arrives, even a bad one, which keeps
  // one request in flight per connection.
  if (shared_.options.rate <= 0) SendRequest(c, now);
}

void Worker::OnSetUpFrame(Conn& c, std::span<const std::uint8_t> payload) {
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
  // The period is half the announced timeout, capped at 20 seconds: a timeout of 30 seconds gives
  // 15000 ms, and 60 seconds gives 30000, cut to 20000.
  if (auto* ok = std::get_if<pr::HandshakeOk>(&m)) {
    // Like the game client, but often enough for a server that closes silent connections sooner.
    if (ok->idle_timeout_seconds > 0)
      keepalive_period_ = std::min(kClientKeepAlive, std::chrono::milliseconds(ok->idle_timeout_seconds * 500));
    c.phase = Phase::kLogin;
    pr::Bytes frame;
    pr::AppendFrame(frame, pr::Login{pr::match::kGameZone, "", "", {}});
    return Send(c, frame);
  }
  if (std::holds_alternative<pr::LoginOk>(m)) {
    pr::Bytes frame;
    pr::ParamObject p;
    if (shared_.options.mode != Mode::kLogin) {
      // Guests may not be in rooms: the connection becomes a bench user first.
      c.phase = Phase::kBenchMember;
      pr::AppendFrame(frame, pr::ExtensionRequest{names::kBenchMember, pr::kNoRoom, p});
    } else {
      c.phase = Phase::kSignUp;
      for (const char* key : {names::key::kUserName, names::key::kName}) p.PutUtfString(key, MemberName(c.index));
      p.PutUtfString(names::key::kPassword, "load-password");
      p.PutUtfString(names::key::kEmail, MemberName(c.index) + "@example.org");
      p.PutUtfString(names::key::kVersion, "1.0");
      pr::AppendFrame(frame, pr::ExtensionRequest{names::kSignUp, pr::kNoRoom, p});
    }
    return Send(c, frame);
  }
  // Tested before the success branches below, so those can take a true status for granted.
  if (auto* r = std::get_if<pr::ExtensionResponse>(&m); r && !r->params.GetBool(names::key::kStatus)) {
    Refused(r->command + ": " + r->params.GetUtfString(names::key::kMessage));
    return Fail(c);
  }
  if (auto* r = std::get_if<pr::ExtensionResponse>(&m);
      r && r->command == names::kBenchMember && c.phase == Phase::kBenchMember) {
    c.phase = Phase::kRoom;
    pr::ParamObject p;
    // Connections 0 to 3 share bench-0 and 4 to 7 share bench-1, the same grouping by four as the
    // echo's table field.
    p.PutUtfString(names::key::kName, "bench-" + std::to_string(c.index / 4));
    p.PutBool(names::key::kJoin, true);
    pr::Bytes frame;
    pr::AppendFrame(frame, pr::ExtensionRequest{names::kBenchRoom, pr::kNoRoom, p});
    return Send(c, frame);
  }
  if (auto* joined = std::get_if<pr::JoinRoomOk>(&m); joined && c.phase == Phase::kRoom) {
    // The echo can be encoded only now, since its bytes include the id of the joined room.
    if (shared_.options.mode == Mode::kEcho) c.echo.emplace(c.index, joined->room.id);
    return BecomeReady(c);
  }
  if (auto* r = std::get_if<pr::ExtensionResponse>(&m);
      r && r->command == names::kSignUp && c.phase == Phase::kSignUp) {
    pr::ParamObject p;
    p.PutUtfString(names::key::kUserName, MemberName(c.index));
    p.PutUtfString(names::key::kPassword, "load-password");
    p.PutUtfString(names::key::kVersion, "1.0");
    // Encoded once and sent unchanged for each login.
    pr::AppendFrame(c.login_request, pr::ExtensionRequest{names::kLogin, pr::kNoRoom, p});
    return BecomeReady(c);
  }
}

void Worker::OnGoodbye(Conn& c, std::span<const std::uint8_t> payload) {
  pr::Message m;
  if (tally_.losses.first_goodbye.empty() && pr::DecodeMessage(payload, m))
    if (auto* d = std::get_if<pr::Disconnect>(&m)) tally_.losses.first_goodbye = d->reason;
  // Marks the connection dead at once, so the read error that follows the server's close is not
  // counted again.
  Fail(c, Loss::kByServer);
}

void Worker::Refused(const std::string& why) {
  ++tally_.losses.refusals;
  if (tally_.losses.first_refusal.empty()) tally_.losses.first_refusal = why;
}

void Worker::BecomeReady(Conn& c) {
  c.phase = Phase::kSteady;
  shared_.ready.fetch_add(1);
  if (shared_.options.mode == Mode::kIdle) return KeepAlive(c);
  if (shared_.options.rate > 0) {
    // Each connection's schedule starts at its own phase of the interval, so requests arrive spread out
    // as from independent players instead of in one synchronized burst.
    const double phase = static_cast<double>((c.index * 7919) % 1000) / 1000.0;
    // At rate 2, connection 1 has phase 0.919 and first sends 0.4595 seconds from now; connection
    // 2 has 0.838 and waits 0.419.
    c.next_send = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(phase / shared_.options.rate));
    return Schedule(c);
  }
  SendRequest(c, Clock::now());
}

void Worker::SendRequest(Conn& c, Clock::time_point scheduled) {
  // Raised before use, so the first request carries seq 1.
  ++c.seq;
  c.in_flight.push_back({scheduled, c.seq});
  tally_.Scheduled(shared_.window, scheduled);
  Send(c, c.echo ? c.echo->Request(c.seq) : c.login_request);
}

// Open loop: requests leave on a fixed schedule whatever the answers do; latency counts from the schedule.
void Worker::Schedule(Conn& c) {
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / shared_.options.rate));
  // An absolute time, so lateness in one round does not push back the rounds after it.
  c.timer.expires_at(c.next_send);
  c.timer.async_wait([this, &c, interval](const asio::error_code& ec) {
    // The phase is checked too, because a handler already queued when Fail cancels the timer still
    // arrives without an error.
    if (ec || c.phase == Phase::kDead) return;
    const auto now = Clock::now();
    // Catches up after a delay: with a 20 ms interval and a wake-up 50 ms late, the requests due
    // at 0, 20 and 40 ms leave now, each timed from its own due time, and the next is due at 60.
    while (c.next_send <= now) {
      tally_.SendLag(shared_.window, c.next_send, now);
      SendRequest(c, c.next_send);
      c.next_send += interval;
    }
    Schedule(c);
  });
}

// An idle connection sends what the game client sends when nothing happens: a keep-alive now and then.
void Worker::KeepAlive(Conn& c) {
  c.timer.expires_after(keepalive_period_);
  c.timer.async_wait([this, &c](const asio::error_code& ec) {
    if (ec || c.phase == Phase::kDead) return;
    pr::Bytes frame;
    pr::AppendFrame(frame, pr::KeepAlive{});
    Send(c, frame);
    KeepAlive(c);
  });
}

}  // namespace ludo::loadgen
