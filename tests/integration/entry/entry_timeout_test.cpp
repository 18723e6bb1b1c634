// The login against a host that accepts the connection but never answers: the spinner ends after the
// handshake time-out with the connection notice, on the engine's fake real-time clock.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "entry_end_to_end.h"

namespace ludo::testing {
namespace {

// A loopback socket that listens (the kernel completes the TCP connect) and never reads or writes.
class SilentListener {
 public:
  SilentListener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd_, 4) != 0) return;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentListener() { ::close(fd_); }
  std::uint16_t port() const { return port_; }

 private:
  int fd_ = -1;
  std::uint16_t port_ = 0;
};

class EntryTimeoutTest : public EntryEndToEnd {};

TEST_F(EntryTimeoutTest, ALoginAgainstAHostThatNeverAnswersEndsAfterTheHandshakeTimeOut) {
  SilentListener host;
  ASSERT_NE(host.port(), 0);
  SFS::Configure(SFSConfig("test", "127.0.0.1", host.port(), ""));
  ShowLogin();
  PressLogin("patient", "Secret123");
  ASSERT_TRUE(SpinnerShown());
  const double pressed = Time::realtimeSinceStartup();
  ASSERT_TRUE(RunUntil([&] { return !SpinnerShown(); }));
  const double waited = Time::realtimeSinceStartup() - pressed;
  EXPECT_GE(waited, 10.0);
  EXPECT_LT(waited, 10.5);
  EXPECT_EQ(Notice(), "check connection connection");
  EXPECT_FALSE(SFS::connected());
}

}  // namespace
}  // namespace ludo::testing
