// Session: reads whatever the socket has into the server's shared buffer, splits frames, batches writes.
#include "server/core/session.h"

#include <algorithm>

#include "protocol/frame.h"
#include "server/core/game_server.h"

namespace ludo::server {

namespace pr = protocol;

std::string_view SessionStateName(SessionState state) {
  switch (state) {
    case SessionState::kHandshake: return "handshake";
    case SessionState::kConnected: return "connected";
    case SessionState::kGuest: return "guest";
    case SessionState::kMember: return "member";
    case SessionState::kClosing: return "closing";
  }
  return "?";
}

Session::Session(GameServer& server, asio::ip::tcp::socket socket, std::uint64_t id)
    : server_(server), socket_(std::move(socket)), id_(id) {
  asio::error_code ec;
  const auto remote = socket_.remote_endpoint(ec);
  address_ = ec ? "?" : remote.address().to_string();
  peer_ = ec ? "?" : address_ + ":" + std::to_string(remote.port());
  socket_.set_option(asio::ip::tcp::no_delay(true), ec);
  socket_.non_blocking(true, ec);
}

void Session::Start() { WaitReadable(); }

// Each connection reads into a small buffer of its own; a larger burst goes on into the server's one
// shared buffer. A read that comes back short tells asio that the socket is drained, so the next
// read waits for the next readiness event without an extra system call.
void Session::WaitReadable() {
  socket_.async_read_some(asio::buffer(small_in_),
                          [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
                            if (self->closed_) return;
                            if (ec) return self->Abort(ec == asio::error::eof ? "closed by the client" : ec.message());
                            self->ReadAvailable(n);
                          });
}

void Session::ReadAvailable(std::size_t n) {
  last_activity_ = Clock::now();
  if (state_ != SessionState::kClosing && !ProcessBytes(std::span(small_in_.data(), n))) return;
  if (closed_) return;
  if (n == small_in_.size()) return DrainShared();
  WaitReadable();
}

void Session::DrainShared() {
  auto& buffer = server_.read_buffer();
  for (int round = 0; round < 4; ++round) {
    asio::error_code ec;
    const std::size_t n = socket_.read_some(asio::buffer(buffer), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) return WaitReadable();
    if (ec) return Abort(ec == asio::error::eof ? "closed by the client" : ec.message());
    if (state_ != SessionState::kClosing && !ProcessBytes(std::span(buffer.data(), n))) return;
    if (closed_) return;
    if (n < buffer.size()) return WaitReadable();
  }
  // Let other connections have a turn before reading more from this one.
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    if (!self->closed_) self->DrainShared();
  });
}

bool Session::ProcessBytes(std::span<const std::uint8_t> data) {
  const bool carried = !pending_in_.empty();
  if (carried) pending_in_.insert(pending_in_.end(), data.begin(), data.end());
  const std::span<const std::uint8_t> bytes = carried ? std::span<const std::uint8_t>(pending_in_) : data;
  std::size_t offset = 0;
  for (;;) {
    std::span<const std::uint8_t> payload;
    std::size_t consumed = 0;
    // Looked up for each frame: a frame may have made this connection a member.
    const std::uint32_t limit = FrameLimit();
    const auto status = pr::SplitFrame(bytes.subspan(offset), limit, payload, consumed);
    if (status == pr::FrameStatus::kNeedMore) break;
    if (status == pr::FrameStatus::kTooLarge) {
      Close(pr::ErrorCode::kFrameTooLarge, "frame length is zero or above the limit of " + std::to_string(limit) +
                                               (state_ == SessionState::kMember ? " bytes" : " bytes before login"));
      return false;
    }
    offset += consumed;
    server_.OnFrame(*this, payload);
    if (closed_ || state_ == SessionState::kClosing) return false;
  }
  if (offset > 0 || !carried) partial_since_.reset();
  if (carried) {
    pending_in_.erase(pending_in_.begin(), pending_in_.begin() + static_cast<std::ptrdiff_t>(offset));
  } else if (offset < bytes.size()) {
    pending_in_.assign(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
  }
  if (pending_in_.empty()) {
    if (pending_in_.capacity() > 64 * 1024) pr::Bytes().swap(pending_in_);
  } else if (!partial_since_) {
    partial_since_ = Clock::now();
  }
  return true;
}

std::uint32_t Session::FrameLimit() const {
  const CoreSettings& settings = server_.settings();
  if (state_ == SessionState::kMember) return settings.max_frame_bytes;
  return std::min(settings.max_frame_bytes, settings.max_frame_bytes_before_login);
}

int Session::CountFrame(std::uint32_t per_second) {
  const auto now = Clock::now();
  if (now - rate_window_start_ >= std::chrono::seconds(1)) {
    rate_window_start_ = now;
    rate_count_ = 0;
  }
  ++rate_count_;
  if (per_second == 0 || rate_count_ <= per_second) return 0;
  if (rate_count_ == per_second + 1) return 1;
  return rate_count_ > 2 * per_second ? 3 : 2;
}

void Session::SendEncoded(const pr::Bytes& frames) {
  if (closed_ || overflowed_) return;
  out_.insert(out_.end(), frames.begin(), frames.end());
  AfterAppend();
}

void Session::AfterAppend() {
  const std::size_t waiting = out_.size() + writing_.size();
  if (waiting > server_.settings().max_pending_output_bytes) {
    // Closed without a goodbye, since the client is not reading; later, because the sender may be in
    // the middle of a loop over the room's members.
    overflowed_ = true;
    out_.clear();
    asio::post(socket_.get_executor(), [self = shared_from_this(), waiting] {
      self->Abort("the client does not read its messages (" + std::to_string(waiting) + " bytes waiting)");
    });
    return;
  }
  ScheduleFlush();
}

void Session::ScheduleFlush() {
  if (flush_scheduled_ || write_in_flight_) return;
  flush_scheduled_ = true;
  server_.ScheduleFlush(shared_from_this());
}

void Session::Flush() {
  flush_scheduled_ = false;
  if (closed_ || write_in_flight_) return;
  if (!out_.empty()) {
    asio::error_code ec;
    std::size_t n = socket_.write_some(asio::buffer(out_), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      n = 0;
    } else if (ec) {
      return Abort(ec.message());
    }
    if (n < out_.size()) {
      // The socket is full: hand the rest to an asynchronous write and collect new frames meanwhile.
      writing_.assign(out_.begin() + static_cast<std::ptrdiff_t>(n), out_.end());
      out_.clear();
      write_in_flight_ = true;
      asio::async_write(socket_, asio::buffer(writing_),
                        [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                          self->write_in_flight_ = false;
                          self->writing_.clear();
                          if (self->closed_) return;
                          if (error) return self->Abort(error.message());
                          self->Flush();
                        });
      return;
    }
    out_.clear();
    if (out_.capacity() > 256 * 1024) pr::Bytes().swap(out_);
  }
  if (state_ == SessionState::kClosing) FinishClose(close_reason_);
}

void Session::Close(pr::ErrorCode code, const std::string& reason) {
  if (closed_ || state_ == SessionState::kClosing) return;
  server_.OnSessionLeaving(*this);
  state_ = SessionState::kClosing;
  closing_since_ = Clock::now();
  close_reason_ = reason;
  Send(pr::Disconnect{code, reason});
}

void Session::Abort(const std::string& reason) {
  if (closed_) return;
  if (state_ != SessionState::kClosing) server_.OnSessionLeaving(*this);
  FinishClose(reason);
}

void Session::FinishClose(const std::string& reason) {
  if (closed_) return;
  closed_ = true;
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  server_.OnSessionClosed(*this, reason);
}

}  // namespace ludo::server
