// Session: reads what the socket announced into its shard's buffer, splits frames, batches writes, moves.
#include "server/core/session.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "protocol/frame.h"
#include "server/core/game_server.h"
#include "server/core/shard.h"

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

Session::Session(GameServer& server, Shard& shard, asio::ip::tcp::socket socket, std::uint64_t id)
    : server_(server), shard_(&shard), id_(id) {
  asio::error_code ec;
  const auto remote = socket.remote_endpoint(ec);
  address_ = ec ? "?" : remote.address().to_string();
  peer_ = ec ? "?" : address_ + ":" + std::to_string(remote.port());
  socket.set_option(asio::ip::tcp::no_delay(true), ec);
  socket.non_blocking(true, ec);
  fd_ = socket.release(ec);
  if (ec) fd_ = -1;
}

Session::~Session() {
  if (fd_ >= 0) ::close(fd_);
}

void Session::OnReady(std::uint32_t events) {
  if (closed_) return;
  if ((events & EPOLLOUT) && write_blocked_) Flush();
  if (closed_) return;
  if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) ReadAvailable((events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
}

// The socket is edge-triggered: after it announced data, it is read until a read comes back short (it is
// then drained, and the next arrival announces itself), or to its end when the peer has hung up.
void Session::ReadAvailable(bool until_end) {
  if (move_ || fd_ < 0) return;  // the rest is read on the next shard
  auto& buffer = shard().read_buffer();
  for (int round = 0; round < 4; ++round) {
    const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (errno == EINTR) continue;
      return Abort(std::strerror(errno));
    }
    if (n == 0) return Abort("closed by the client");
    last_activity_ = Clock::now();
    const auto got = static_cast<std::size_t>(n);
    if (state_ != SessionState::kClosing && !ProcessBytes(std::span(buffer.data(), got))) return;
    if (closed_) return;
    if (got < buffer.size() && !until_end) return;
  }
  // Let other connections have a turn before reading more from this one.
  Post([self = shared_from_this(), until_end] {
    if (!self->closed_) self->ReadAvailable(until_end);
  });
}

bool Session::ProcessBytes(std::span<const std::uint8_t> data) {
  const bool carried = !pending_in_.empty();
  if (carried) pending_in_.insert(pending_in_.end(), data.begin(), data.end());
  const std::span<const std::uint8_t> bytes = carried ? std::span<const std::uint8_t>(pending_in_) : data;
  std::size_t offset = 0;
  bool go_on = true;
  for (;;) {
    // Frames after one that moves the connection are handled on the shard it moves to, in order.
    if (move_) {
      go_on = false;
      break;
    }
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
  return go_on;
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
  if (out_.size() > server_.settings().max_pending_output_bytes) {
    // Closed without a goodbye, since the client is not reading; later, because the sender may be in
    // the middle of a loop over the room's members.
    overflowed_ = true;
    const std::size_t waiting = out_.size();
    out_.clear();
    Post([self = shared_from_this(), waiting] {
      self->Abort("the client does not read its messages (" + std::to_string(waiting) + " bytes waiting)");
    });
    return;
  }
  ScheduleFlush();
}

void Session::ScheduleFlush() {
  if (flush_scheduled_ || write_blocked_) return;
  flush_scheduled_ = true;
  shard().ScheduleFlush(shared_from_this());
}

void Session::Flush() {
  flush_scheduled_ = false;
  if (closed_) return;
  std::size_t sent = 0;
  while (sent < out_.size()) {
    const std::size_t left = out_.size() - sent;
    const ssize_t n = ::send(fd_, out_.data() + sent, left, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Abort(std::strerror(errno));
    if (n > 0) sent += static_cast<std::size_t>(n);
    // A short write means the socket is full: writing again now is known to fail.
    if (n < 0 || static_cast<std::size_t>(n) < left) break;
  }
  out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(sent));
  // The epoll set announces when the socket takes more; new frames collect meanwhile.
  write_blocked_ = !out_.empty();
  if (write_blocked_) return;
  if (out_.capacity() > 256 * 1024) pr::Bytes().swap(out_);
  if (state_ == SessionState::kClosing) FinishClose(close_reason_);
}

void Session::MoveTo(Shard& target, std::function<void()> then) {
  if (closed_) return;
  if (move_) {
    // A second move before the first happened: the later target wins and both continuations run there.
    move_->target = &target;
    move_->then = [first = std::move(move_->then), second = std::move(then)] {
      first();
      second();
    };
    return;
  }
  move_ = Move{&target, std::move(then)};
  asio::post(shard().io(), [self = shared_from_this()] { self->LeaveShard(); });
}

void Session::LeaveShard() {
  if (closed_) return move_.reset();
  Shard* target = move_->target;
  shard().Release(*this);
  flush_scheduled_ = false;
  in_transit_ = true;
  shard_ = target;
  asio::post(target->io(), [self = shared_from_this()] { self->Arrive(); });
}

void Session::Arrive() {
  in_transit_ = false;
  auto then = std::move(move_->then);
  move_.reset();
  shard().Adopt(shared_from_this());
  write_blocked_ = false;
  if (!out_.empty()) ScheduleFlush();
  then();
  // Complete frames that arrived behind the one that moved the connection.
  if (!closed_ && state_ != SessionState::kClosing && !pending_in_.empty()) ProcessBytes({});
}

void Session::RunServed(std::function<void()> fn) {
  Shard* serving = shard_.load();
  if (Shard::Current() == serving && !in_transit_.load()) return fn();
  Post(std::move(fn));
}

void Session::Post(std::function<void()> fn) {
  asio::post(shard_.load()->io(),
             [self = shared_from_this(), fn = std::move(fn)]() mutable { self->RunServed(std::move(fn)); });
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
  auto keep = shared_from_this();  // the shard's map may hold the last reference
  closed_ = true;
  move_.reset();
  if (!in_transit_) shard().Release(*this);
  if (fd_ >= 0) {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    fd_ = -1;
  }
  server_.OnSessionClosed(*this, reason);
}

}  // namespace ludo::server
