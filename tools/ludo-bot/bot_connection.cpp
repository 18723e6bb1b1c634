// The bot's socket: frames in and out, the set-up steps, keep-alives and the bot's waits.
#include "tools/ludo-bot/bot_connection.h"

#include "protocol/match_names.h"
#include "protocol/message_codec.h"

namespace ludo::bot {

namespace pr = protocol;
using asio::ip::tcp;

namespace {
// The game client sends a keep-alive this often whatever else it sends.
constexpr std::chrono::milliseconds kClientKeepAlive{20000};
}  // namespace

// bot_ receives *this while the members declared after it, among them phase_ and the output
// buffers, are not yet constructed, so MatchBot's constructor must not call Send or Wait. The
// observer is held by reference and has to outlive the connection.
BotConnection::BotConnection(asio::io_context& io, tcp::endpoint server, std::unique_ptr<SignIn> sign_in,
                             BotOptions options, ConnectionObserver& observer, rules::RandomSource& random)
    : socket_(io),
      wait_timer_(io),
      keepalive_timer_(io),
      server_(server),
      sign_in_(std::move(sign_in)),
      observer_(observer),
      bot_(*this, observer, std::move(options), random) {}

void BotConnection::Start() {
  // The handlers here and below capture a bare this, so the object must stay at its address for as
  // long as the io_context runs them.
  socket_.async_connect(server_, [this](const asio::error_code& ec) {
    if (ec) return Close("cannot connect: " + ec.message(), true);
    asio::error_code ignored;
    socket_.set_option(tcp::no_delay(true), ignored);
    phase_ = Phase::kHandshake;
    Send(pr::Handshake{});
    Read();
  });
}

void BotConnection::Stop() {
  // From here on Send and Close return at once, so handlers that still run with an aborted error
  // report nothing.
  phase_ = Phase::kClosed;
  asio::error_code ignored;
  wait_timer_.cancel();
  keepalive_timer_.cancel();
  socket_.close(ignored);
}

void BotConnection::Close(const std::string& why, bool by_server) {
  // Only the first reason is reported; later errors from the same broken connection end here.
  if (phase_ == Phase::kClosed) return;
  Stop();
  observer_.Closed(why, by_server);
}

void BotConnection::Send(const pr::Message& message) {
  if (phase_ == Phase::kClosed) return;
  pr::AppendFrame(out_, message);
  observer_.FrameSent();
  // One write runs at a time. Frames queued meanwhile collect in out_ and leave together in the
  // next write.
  if (!write_in_flight_) Write();
}

void BotConnection::Write() {
  // asio needs the buffer unchanged until the write completes, so writing_ is left alone while
  // Send appends to out_.
  writing_.swap(out_);
  out_.clear();
  write_in_flight_ = true;
  asio::async_write(socket_, asio::buffer(writing_), [this](const asio::error_code& ec, std::size_t) {
    write_in_flight_ = false;
    writing_.clear();
    if (ec) return Close("write failed: " + ec.message(), true);
    if (!out_.empty()) return Write();
    // The bot may have finished while its last frames were in flight; OnFrame leaves the closing
    // to this handler in that case.
    if (bot_.Done()) Close("done", false);
  });
}

void BotConnection::Wait(std::chrono::milliseconds delay, std::function<void()> then) {
  // Setting a new expiry cancels a wait still pending, and its step is dropped through the error
  // code. There is thus at most one outstanding wait per connection.
  wait_timer_.expires_after(delay);
  wait_timer_.async_wait([this, then = std::move(then)](const asio::error_code& ec) {
    if (!ec && (phase_ == Phase::kPlaying || phase_ == Phase::kSigningIn)) then();
  });
}

void BotConnection::Read() {
  socket_.async_read_some(asio::buffer(read_buffer_), [this](const asio::error_code& ec, std::size_t n) {
    if (ec) return Close(ec == asio::error::eof ? "the server closed the connection" : ec.message(), true);
    in_.Append(read_buffer_.data(), n);
    std::span<const std::uint8_t> payload;
    // One read can bring several frames or part of one, so every complete frame is handled before
    // reading again.
    for (;;) {
      const auto status = in_.Next(payload);
      if (status == pr::FrameStatus::kNeedMore) break;
      if (status == pr::FrameStatus::kTooLarge) return Close("a frame above the limit", true);
      OnFrame(payload);
      // The frame just handled may have closed the connection; the frames behind it are dropped
      // and no new read starts.
      if (phase_ == Phase::kClosed) return;
    }
    Read();
  });
}

void BotConnection::OnFrame(std::span<const std::uint8_t> payload) {
  observer_.FrameReceived();
  pr::Message m;
  std::string error;
  if (!pr::DecodeMessage(payload, m, &error)) return Close("an undecodable frame: " + error, false);
  // A goodbye or an error frame can come in any phase, so both are handled before the switch. A
  // goodbye closes the connection, while an error frame is just reported.
  if (const auto* goodbye = std::get_if<pr::Disconnect>(&m)) return Close(goodbye->reason, true);
  if (const auto* e = std::get_if<pr::Error>(&m)) return observer_.ErrorFrame(e->message);
  switch (phase_) {
    case Phase::kHandshake:
      if (const auto* ok = std::get_if<pr::HandshakeOk>(&m)) {
        // As often as the game client, or more for a server that closes silent connections sooner.
        if (ok->idle_timeout_seconds > 0)
          keepalive_period_ = std::min(kClientKeepAlive, std::chrono::milliseconds(ok->idle_timeout_seconds * 500));
        phase_ = Phase::kGuestLogin;
        Send(pr::Login{pr::match::kGameZone, "", "", {}});
        KeepAlive();
      }
      return;
    case Phase::kGuestLogin:
      if (const auto* e = std::get_if<pr::LoginError>(&m)) return Close("guest login refused: " + e->message, false);
      if (const auto* ok = std::get_if<pr::LoginOk>(&m)) {
        user_id_ = ok->user.id;
        phase_ = Phase::kSigningIn;
        sign_in_->Begin(*this);
      }
      return;
    case Phase::kSigningIn:
      if (const auto* r = std::get_if<pr::ExtensionResponse>(&m)) {
        const auto result = sign_in_->OnResponse(*this, *r);
        if (!result) return;
        if (result->failed) return Close(result->why, false);
        phase_ = Phase::kPlaying;
        // Reported before the bot starts, so the observer knows the name by the time the bot has
        // something to tell.
        observer_.SignedIn(result->name);
        bot_.Start(result->name, user_id_);
      }
      return;
    case Phase::kPlaying:
      bot_.OnMessage(m);
      // A bot that is done closes once its last words are written.
      if (bot_.Done() && !write_in_flight_) Close("done", false);
      return;
    case Phase::kConnecting:
    case Phase::kClosed: return;
  }
}

void BotConnection::KeepAlive() {
  keepalive_timer_.expires_after(keepalive_period_);
  keepalive_timer_.async_wait([this](const asio::error_code& ec) {
    // The phase is checked too, because a timer that had already expired when Stop cancelled it
    // still delivers success.
    if (ec || phase_ == Phase::kClosed) return;
    Send(pr::KeepAlive{});
    KeepAlive();
  });
}

}  // namespace ludo::bot
