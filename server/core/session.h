// Session: one client connection with its explicit state, framing, rate count and batched writes.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "protocol/message_codec.h"

namespace ludo::server {

class GameServer;
class Shard;
struct User;

enum class SessionState {
  kHandshake,  // waiting for the Handshake frame
  kConnected,  // handshake done, not in a zone
  kGuest,      // in a zone as a guest
  kMember,     // in a zone as a member account
  kClosing,    // Disconnect sent; input is ignored until the socket closes
};
std::string_view SessionStateName(SessionState state);

// A session is served by one shard at a time, and only that shard's thread touches it (the rest of this
// class runs there). It moves to another shard with MoveTo; Post and RunServed reach it from anywhere.
class Session : public std::enable_shared_from_this<Session> {
 public:
  using Clock = std::chrono::steady_clock;

  // Takes the accepted socket's descriptor; the session is then adopted by `shard` on its thread.
  Session(GameServer& server, Shard& shard, asio::ip::tcp::socket socket, std::uint64_t id);
  ~Session();

  // Appends one frame to the output; everything appended in one turn of the io loop goes out in one write.
  template <typename M>
  void Send(const M& message) {
    if (closed_ || overflowed_) return;
    protocol::AppendFrame(out_, message);
    AfterAppend();
  }
  // Appends frames encoded once for several receivers.
  void SendEncoded(const protocol::Bytes& frames);
  // Sends Disconnect with the reason, then closes once it is written (or after the grace time).
  void Close(protocol::ErrorCode code, const std::string& reason);
  // Closes at once without a goodbye (the peer is gone or unusable).
  void Abort(const std::string& reason);
  void Flush();
  // The socket announced readiness (epoll event bits).
  void OnReady(std::uint32_t events);

  // Moves the connection to `target`: after the current handler, the rest of its input waits, the
  // connection leaves this shard, and `then` runs on target's thread before any further input is read.
  void MoveTo(Shard& target, std::function<void()> then);
  // Whether `shard` serves this session now (false while it is on its way between shards).
  bool ServedBy(const Shard* shard) const { return shard_.load() == shard && !in_transit_.load(); }
  // Runs fn on the thread that serves this session: now when the caller is that thread, else later there.
  void RunServed(std::function<void()> fn);
  // Runs fn later on the thread that serves this session.
  void Post(std::function<void()> fn);

  std::uint64_t id() const { return id_; }
  int fd() const { return fd_; }
  const std::string& peer() const { return peer_; }
  // The client's IP address without the port ("?" when unknown): the source that limits count against.
  const std::string& address() const { return address_; }
  // Requests of this connection waiting to run again because the store was busy.
  std::atomic<std::uint32_t>& requests_waiting() { return requests_waiting_; }
  SessionState state() const { return state_; }
  void set_state(SessionState state) { state_ = state; }
  bool closed() const { return closed_; }
  std::shared_ptr<User>& user() { return user_; }
  Clock::time_point last_activity() const { return last_activity_; }
  Clock::time_point opened_at() const { return opened_at_; }
  // When the first byte of a still incomplete frame arrived, or nothing when no frame is pending.
  std::optional<Clock::time_point> partial_since() const { return partial_since_; }
  Clock::time_point closing_since() const { return closing_since_; }
  // Counts a frame against the per-second budget: 0 within it, 1 first over, 2 further over, 3 far over.
  int CountFrame(std::uint32_t per_second);
  // The message each received frame is decoded into. It is kept from frame to frame, so decoding the
  // next request of the same kind reuses its strings and ParamObject slots instead of allocating.
  protocol::Message& incoming() { return incoming_; }

 private:
  struct Move {
    Shard* target;
    std::function<void()> then;
  };
  Shard& shard() const { return *shard_.load(); }
  void ReadAvailable(bool until_end);
  // Splits and handles the frames in data; false when reading should stop (closed, closing or moving).
  bool ProcessBytes(std::span<const std::uint8_t> data);
  void Keep(std::span<const std::uint8_t> rest);
  void LeaveShard();
  void Arrive();
  // The largest frame this connection may send now: small until a member has logged in on it.
  std::uint32_t FrameLimit() const;
  void ScheduleFlush();
  // Schedules the write, or drops a client whose unread output passed the limit.
  void AfterAppend();
  void FinishClose(const std::string& reason);

  GameServer& server_;
  std::atomic<Shard*> shard_;
  std::atomic<bool> in_transit_{false};
  int fd_ = -1;
  std::uint64_t id_;
  std::string peer_;
  std::string address_;
  SessionState state_ = SessionState::kHandshake;
  std::shared_ptr<User> user_;
  protocol::Bytes pending_in_;  // an incomplete frame carried over to the next read
  protocol::Bytes out_;         // output not yet taken by the socket
  std::optional<Move> move_;
  bool write_blocked_ = false;  // the socket took only part of the output; waiting to be writable
  bool flush_scheduled_ = false;
  bool closed_ = false;
  bool overflowed_ = false;  // unread output passed the limit; the connection is being dropped
  std::string close_reason_;
  Clock::time_point opened_at_ = Clock::now();
  Clock::time_point last_activity_ = opened_at_;
  Clock::time_point closing_since_{};
  std::optional<Clock::time_point> partial_since_;
  Clock::time_point rate_window_start_ = opened_at_;
  std::uint32_t rate_count_ = 0;
  std::atomic<std::uint32_t> requests_waiting_{0};
  protocol::Message incoming_;
};

}  // namespace ludo::server
