// The connection's ends: the stale loss of a closed connection, a replaced login, and the connect and
// handshake time-outs on the engine's fake real-time clock.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>

#include "client/net/reconnection.h"
#include "net_fixture.h"
#include "support/loopback_listener.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

class ConnectionStatesTest : public NetFixture {
 protected:
  ConnectionStatesTest() {
    SFS::ConnectionToServerLost.Subscribe([this](const std::string& reason) { losses.push_back(reason); });
  }
  // Starts Connect and records its outcome.
  void StartConnect() {
    SFS::Connect([this] { connected = true; }, [this](const std::string& e) { failure = e; });
  }
  // Runs frames of `seconds` of real time in 0.1 s steps, letting the peer answer between them.
  void RunRealTime(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += 0.1) {
      peer.Poll();
      Frame(0.1f);
    }
  }

  std::vector<std::string> losses;
  bool connected = false;
  std::string failure;
};

TEST_F(ConnectionStatesTest, TheLossOfAConnectionClosedOnPurposeNeverReachesTheNextConnectionsScreens) {
  LogIn();
  losses.clear();
  bool disconnected = false;
  // The lobby's logout: disconnect and drop the pump at once, so the loss stays queued.
  SFS::Disconnect([&] { disconnected = true; });
  DestroySFSObject();
  Frames(3);

  StartConnect();
  ASSERT_TRUE(PumpUntil([&] { return connected || !failure.empty(); })) << failure;
  PeerBarrier();  // anything else queued is delivered meanwhile
  EXPECT_TRUE(losses.empty()) << losses.front();
  EXPECT_TRUE(SFS::connected());
  EXPECT_TRUE(disconnected) << "the caller of Disconnect still hears that the connection ended";
}

TEST_F(ConnectionStatesTest, ALoginOnAnotherConnectionIsReportedAsSuch) {
  LogIn("asha");
  peer.Send(pr::Disconnect{pr::ErrorCode::kReplaced, "logged in on another connection"});
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return !losses.empty(); }));
  EXPECT_EQ(losses, (std::vector<std::string>{"logged in on another connection"}));
  EXPECT_TRUE(SFS::lostToAnotherLogin());

  // Any other end, and the next connection, clear it.
  LogIn("asha");
  EXPECT_FALSE(SFS::lostToAnotherLogin());
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return losses.size() == 2; }));
  EXPECT_FALSE(SFS::lostToAnotherLogin());
}

TEST_F(ConnectionStatesTest, AServerThatNeverAnswersTheHandshakeFailsTheAttemptAfterItsTimeOut) {
  SFS::connectTimeouts({10, 4});
  peer.silent.insert(pr::MessageType::kHandshake);
  StartConnect();
  ASSERT_TRUE(PumpUntil([&] { return SFS::sfs().IsHandshaking(); }));
  RunRealTime(3.8);
  EXPECT_TRUE(failure.empty()) << failure;
  RunRealTime(0.4);
  EXPECT_EQ(failure, "the game server did not answer the handshake within 4 s");
  EXPECT_FALSE(SFS::connected());
  EXPECT_TRUE(losses.empty()) << "an attempt that never connected is not a loss";

  // The next attempt starts its own clock and succeeds once the server answers.
  peer.silent.clear();
  failure.clear();
  StartConnect();
  ASSERT_TRUE(PumpUntil([&] { return connected || !failure.empty(); }));
  EXPECT_TRUE(connected) << failure;
}

// A listening socket whose accept queue is full: the kernel drops further SYNs, so a connect hangs.
class UnansweringListener {
 public:
  UnansweringListener() {
    if (listener_.port() == 0) return;
    const sockaddr_in addr = LoopbackListener::Address(listener_.port());
    for (int& filler : fillers_) {
      filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      ::connect(filler, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
    }
    ::usleep(50 * 1000);  // the fillers' handshakes complete in the kernel
  }
  ~UnansweringListener() {
    for (int filler : fillers_) ::close(filler);
  }
  std::uint16_t port() const { return listener_.port(); }

 private:
  LoopbackListener listener_{0};
  std::array<int, 2> fillers_{-1, -1};
};

TEST_F(ConnectionStatesTest, AHostThatNeverAcceptsFailsTheAttemptAfterTheConnectTimeOut) {
  UnansweringListener host;
  ASSERT_NE(host.port(), 0);
  SFS::Configure(SFSConfig("test", "127.0.0.1", host.port(), ""));
  SFS::connectTimeouts({6, 10});
  StartConnect();
  RunRealTime(5.8);
  ASSERT_TRUE(failure.empty()) << failure;
  ASSERT_TRUE(SFS::sfs().IsConnecting());
  ASSERT_FALSE(SFS::sfs().IsHandshaking()) << "the TCP connect was expected to hang";
  RunRealTime(0.4);
  EXPECT_EQ(failure, "no connection to the game server within 6 s");
  EXPECT_FALSE(connected);
}

}  // namespace
}  // namespace ludo::testing
