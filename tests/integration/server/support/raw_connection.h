// A plain blocking loopback socket for sending hand-made bytes to the server and reading its frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "protocol/frame.h"
#include "protocol/message_codec.h"
#include "protocol/messages.h"

namespace ludo::testing {

struct ZoneLoginResult {
  bool accepted = false;
  protocol::ErrorCode code = protocol::ErrorCode::kNone;  // of the LoginError
  std::string text;                                       // the LoginError's text, or the name given by LoginOk
};
// A zone login of the game zone on a fresh connection (handshake first).
ZoneLoginResult ZoneLogin(std::uint16_t port, const std::string& name, const std::string& password);

class RawConnection {
 public:
  // Connects to the loopback port; `source` binds the connection to another loopback address first
  // (e.g. "127.0.0.2"), so one test can speak from several source addresses.
  explicit RawConnection(std::uint16_t port, const char* source = nullptr);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool connected() const { return fd_ >= 0; }
  bool Send(const protocol::Bytes& bytes);
  template <typename M>
  bool Send(const M& message) {
    return Send(protocol::EncodeFrame(protocol::Message(message)));
  }
  // Sends the handshake and waits for its answer.
  bool Handshake();
  // Handshake and a guest login in the zone; true when both were accepted.
  bool HandshakeAndGuestLogin();
  // Sends an extension request and returns the parameters of its response (nothing on a time-out).
  std::optional<protocol::ParamObject> Call(const std::string& command, const protocol::ParamObject& params);
  // The two halves of Call, for requests that are answered later: ReadResponse skips other messages
  // until the answer to that command.
  bool SendRequest(const std::string& command, const protocol::ParamObject& params);
  std::optional<protocol::ParamObject> ReadResponse(const std::string& command,
                                                    std::chrono::milliseconds timeout = std::chrono::seconds(20));
  // The next message, or nothing on a time-out or a closed connection.
  std::optional<protocol::Message> Read(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads until a message of type M arrives (others are skipped).
  template <typename M>
  std::optional<M> ReadUntil(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      auto m = Read(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
      if (!m) return std::nullopt;
      if (auto* hit = std::get_if<M>(&*m)) return *hit;
    }
    return std::nullopt;
  }
  // True when the server closes the connection within the time (messages before it are skipped).
  bool WaitClosed(std::chrono::milliseconds timeout = std::chrono::seconds(15));
  bool closed() const { return closed_; }

 private:
  int fd_ = -1;
  bool closed_ = false;
  protocol::FrameBuffer in_{64 * 1024 * 1024};
};

}  // namespace ludo::testing
