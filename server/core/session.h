// Session: one client connection with its explicit state, framing, rate count and batched writes.
#pragma once

#include <array>
#include <asio.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "protocol/message_codec.h"

namespace ludo::server {

class GameServer;
struct User;

enum class SessionState {
  kHandshake,  // waiting for the Handshake frame
  kConnected,  // handshake done, not in a zone
  kGuest,      // in a zone as a guest
  kMember,     // in a zone as a member account
  kClosing,    // Disconnect sent; input is ignored until the socket closes
};
std::string_view SessionStateName(SessionState state);

class Session : public std::enable_shared_from_this<Session> {
 public:
  using Clock = std::chrono::steady_clock;

  Session(GameServer& server, asio::ip::tcp::socket socket, std::uint64_t id);

  void Start();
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

  std::uint64_t id() const { return id_; }
  const std::string& peer() const { return peer_; }
  // The client's IP address without the port ("?" when unknown): the source that limits count against.
  const std::string& address() const { return address_; }
  // Where this connection's handlers run; later work for it is posted here.
  asio::any_io_executor executor() { return socket_.get_executor(); }
  // Requests of this connection waiting to run again because the store was busy.
  std::uint32_t& requests_waiting() { return requests_waiting_; }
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
  void WaitReadable();
  void ReadAvailable(std::size_t n);
  void DrainShared();
  bool ProcessBytes(std::span<const std::uint8_t> data);
  // The largest frame this connection may send now: small until a member has logged in on it.
  std::uint32_t FrameLimit() const;
  void ScheduleFlush();
  // Schedules the write, or drops a client whose unread output passed the limit.
  void AfterAppend();
  void FinishClose(const std::string& reason);

  GameServer& server_;
  asio::ip::tcp::socket socket_;
  std::uint64_t id_;
  std::string peer_;
  std::string address_;
  SessionState state_ = SessionState::kHandshake;
  std::shared_ptr<User> user_;
  std::array<std::uint8_t, 512> small_in_{};
  protocol::Bytes pending_in_;  // an incomplete frame carried over to the next read
  protocol::Bytes out_, writing_;
  bool write_in_flight_ = false;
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
  std::uint32_t requests_waiting_ = 0;
  protocol::Message incoming_;
};

}  // namespace ludo::server
