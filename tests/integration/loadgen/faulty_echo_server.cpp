// One blocking thread per connection: handshake, guest login, bench member and room, then echo answers.
#include "tests/integration/loadgen/faulty_echo_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "protocol/frame.h"
#include "protocol/message_codec.h"

namespace ludo::testing {

namespace pr = protocol;

namespace {

// Plays the server's side of the bench protocol over blocking loopback sockets and spoils the
// echoes of the first accepted connection. The constructor starts an accept thread, which gives
// each connection a Serve thread of its own. Serve cuts the byte stream into frames, applies the
// fault to the decoded request and lets AnswerAsTheServer build the reply from it. Sockets are
// closed only by the destructor, after the threads have ended.
bool SendAll(int fd, const pr::Bytes& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // A send may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a vanished peer
    // into an error return, where SIGPIPE would end the whole test process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// The answers the server gives to the set-up requests and to a faithful echo.
void AnswerAsTheServer(pr::Bytes& out, const pr::Message& m) {
  if (std::holds_alternative<pr::Handshake>(m)) return pr::AppendFrame(out, pr::HandshakeOk{});
  if (std::holds_alternative<pr::Login>(m))
    return pr::AppendFrame(out, pr::LoginOk{"TavloLudoZone", pr::UserInfo{1, "guest", {}}});
  const auto* r = std::get_if<pr::ExtensionRequest>(&m);
  if (!r) return;  // keep-alives
  pr::ParamObject answer;
  answer.PutBool("status", true);
  if (r->command == "BenchMember") {
    answer.PutUtfString("name", "bench#1");
    return pr::AppendFrame(out, pr::ExtensionResponse{r->command, pr::kNoRoom, answer});
  }
  if (r->command == "BenchRoom") {
    answer.PutInt("roomId", 1);
    pr::AppendFrame(out, pr::ExtensionResponse{r->command, pr::kNoRoom, answer});
    return pr::AppendFrame(out, pr::JoinRoomOk{pr::RoomInfo{1, r->params.GetUtfString("name"), 4, {}}});
  }
  // Any other command gets its own room and parameters back, so a field changed in the request
  // beforehand comes out changed in the answer.
  pr::AppendFrame(out, pr::ExtensionResponse{r->command, r->room, r->params});
}

}  // namespace

FaultyEchoServer::FaultyEchoServer(EchoFault fault) : fault_(fault) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at zero, so the kernel picks a free one and getsockname reads it back. On
  // failure port_ stays 0, which the tests check before they go on.
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_fd_, 64) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultyEchoServer::~FaultyEchoServer() {
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);  // wakes the blocked accept
  if (acceptor_.joinable()) acceptor_.join();
  ::close(listen_fd_);
  // The acceptor has been joined, so both lists are final. Shutting the sockets down wakes threads
  // blocked in recv; closing waits until after the joins, so no descriptor number can be reused
  // while a thread still holds it.
  std::lock_guard lock(mutex_);
  for (int fd : fds_) ::shutdown(fd, SHUT_RDWR);
  for (auto& t : threads_) t.join();
  for (int fd : fds_) ::close(fd);
}

void FaultyEchoServer::AcceptLoop() {
  for (bool first = true; !stopping_; first = false) {
    const int fd = ::accept(listen_fd_, nullptr, nullptr);
    if (fd < 0) return;
    std::lock_guard lock(mutex_);
    fds_.push_back(fd);
    threads_.emplace_back([this, fd, first] { Serve(fd, first); });
  }
}

void FaultyEchoServer::Serve(int fd, bool faulty) {
  pr::FrameBuffer in;
  std::uint8_t buffer[4096];
  int echoes = 0;
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    in.Append(buffer, static_cast<std::size_t>(n));
    pr::Bytes out;
    std::span<const std::uint8_t> payload;
    // One recv may bring several frames or part of one; the buffer outlives the pass, so an
    // unfinished frame waits for its remaining bytes.
    while (in.Next(payload) == pr::FrameStatus::kFrame) {
      pr::Message m;
      if (!pr::DecodeMessage(payload, m)) break;
      auto* r = std::get_if<pr::ExtensionRequest>(&m);
      const bool echo = r && r->command == "echo";
      if (echo) ++echoes;
      if (faulty && echo && echoes >= 2) {
        // Skips just the answer and keeps reading, so the connection stays open and the client
        // sees silence, not a loss.
        if (fault_ == EchoFault::kWithheld) continue;
        if (fault_ == EchoFault::kClosed) {
          ::shutdown(fd, SHUT_RDWR);
          return;
        }
        // r points into m, so the edit reaches the answer built below: a second echo with seq 2 is
        // answered with 3. Later echoes are faithful again.
        if (echoes == 2 && fault_ == EchoFault::kWrongSeq) r->params.PutInt("seq", r->params.GetInt("seq") + 1);
        if (echoes == 2 && fault_ == EchoFault::kChangedFields) r->params.PutUtfString("user", "someone-else");
      }
      AnswerAsTheServer(out, m);
    }
    if (!SendAll(fd, out)) break;
  }
  ::shutdown(fd, SHUT_RDWR);
}

}  // namespace ludo::testing
