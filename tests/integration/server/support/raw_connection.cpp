// POSIX socket with poll-based time-outs.
#include "tests/integration/server/support/raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/message_codec.h"

namespace ludo::testing {

// Speaks the wire protocol to the server over one loopback TCP socket, built on two primitives:
// Send writes a whole buffer and Read returns one decoded message. The login helpers wait for the
// handshake's answer before they send the login. Waits for a given type or command drop the
// messages that come before it, so a test must ask for answers in the order they arrive. A failed
// bind or connect leaves fd_ at -1, which connected() reports.
RawConnection::RawConnection(std::uint16_t port, const char* source) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (source) {
    // The port stays 0, so the system picks a free one and just the address is fixed.
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &from.sin_addr);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      ::close(fd_);
      fd_ = -1;
      return;
    }
  }
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

RawConnection::~RawConnection() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::Send(const protocol::Bytes& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // The kernel may take part of the buffer, so the loop sends the rest. MSG_NOSIGNAL turns a
    // write to a closed connection into a false result instead of a SIGPIPE that would end the
    // test program.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

ZoneLoginResult ZoneLogin(std::uint16_t port, const std::string& name, const std::string& password) {
  RawConnection c(port);
  if (!c.Handshake() || !c.Send(protocol::Login{"TavloLudoZone", name, password, {}}))
    return {false, protocol::ErrorCode::kNone, "no handshake"};
  while (auto m = c.Read()) {
    if (auto* ok = std::get_if<protocol::LoginOk>(&*m)) return {true, protocol::ErrorCode::kNone, ok->user.name};
    if (auto* error = std::get_if<protocol::LoginError>(&*m)) return {false, error->code, error->message};
  }
  return {false, protocol::ErrorCode::kNone, "no answer"};
}

bool RawConnection::Handshake() {
  return Send(protocol::Handshake{}) && ReadUntil<protocol::HandshakeOk>().has_value();
}

bool RawConnection::HandshakeAndGuestLogin() {
  return Handshake() && Send(protocol::Login{"TavloLudoZone", "", "", {}}) &&
         ReadUntil<protocol::LoginOk>().has_value();
}

std::optional<protocol::ParamObject> RawConnection::Call(const std::string& command,
                                                         const protocol::ParamObject& params) {
  if (!SendRequest(command, params)) return std::nullopt;
  return ReadResponse(command);
}

bool RawConnection::SendRequest(const std::string& command, const protocol::ParamObject& params) {
  return Send(protocol::ExtensionRequest{command, protocol::kNoRoom, params});
}

std::optional<protocol::ParamObject> RawConnection::ReadResponse(const std::string& command,
                                                                 std::chrono::milliseconds timeout) {
  // One deadline covers the whole wait: if another command's answer arrives after 5 of 20 seconds,
  // the next read gets 15.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (auto answer = ReadUntil<protocol::ExtensionResponse>(
             std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()))) {
    if (answer->command == command) return answer->params;
  }
  return std::nullopt;
}

std::optional<protocol::Message> RawConnection::Read(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::span<const std::uint8_t> payload;
    // Buffered frames come before the socket and before the closed_ check, so messages received
    // ahead of the close are still delivered.
    if (in_.Next(payload) == protocol::FrameStatus::kFrame) {
      protocol::Message m;
      if (protocol::DecodeMessage(payload, m)) return m;
      return std::nullopt;
    }
    if (closed_) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Needed before poll, which takes a negative time-out as waiting without end.
    if (left.count() <= 0) return std::nullopt;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
    // A frame may be larger than this buffer: one of 40000 bytes takes at least three rounds
    // before Next returns it.
    std::uint8_t buf[16384];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      closed_ = true;
      continue;
    }
    in_.Append(buf, static_cast<std::size_t>(n));
  }
}

bool RawConnection::WaitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!closed_ && std::chrono::steady_clock::now() < deadline) {
    // The message is discarded; the call matters for its side effect, as the recv inside Read is
    // what leads to closed_ being set.
    Read(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
  }
  return closed_;
}

}  // namespace ludo::testing
