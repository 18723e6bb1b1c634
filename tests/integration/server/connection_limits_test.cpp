// Limits a connection meets before a member logs in on it: a small frame limit refused at the length
// prefix, and a cap on the connections of one source address that leaves other addresses served.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

constexpr std::uint32_t kLimitBeforeLogin = 4096;

// Only the start of a frame: the length prefix announcing `length` bytes and the type byte, as a client that
// sends the rest slowly would begin.
pr::Bytes AnnouncedFrame(std::uint32_t length) {
  return {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
          static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
          static_cast<std::uint8_t>(pr::MessageType::kExtensionRequest)};
}

std::optional<pr::Disconnect> Goodbye(RawConnection& c) {
  return c.ReadUntil<pr::Disconnect>(std::chrono::seconds(15));
}

enum class Stage { kNothingSent, kHandshakeDone, kGuest };

struct Case {
  const char* name;
  Stage stage;
};

class FrameBeforeLoginTest : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() {
    server_ = new ServerProcess({"--max-frame-bytes-before-login", std::to_string(kLimitBeforeLogin)});
  }
  static void TearDownTestSuite() { delete server_; }
  static ServerProcess* server_;
};
ServerProcess* FrameBeforeLoginTest::server_ = nullptr;

TEST_P(FrameBeforeLoginTest, AFrameAboveTheLimitIsRefusedAsSoonAsItsLengthArrives) {
  RawConnection c(server_->port());
  ASSERT_TRUE(c.connected());
  if (GetParam().stage == Stage::kHandshakeDone) {
    ASSERT_TRUE(c.Handshake());
  } else if (GetParam().stage == Stage::kGuest) {
    ASSERT_TRUE(c.HandshakeAndGuestLogin());
  }
  ASSERT_TRUE(c.Send(AnnouncedFrame(kLimitBeforeLogin + 1)));
  const auto goodbye = Goodbye(c);
  ASSERT_TRUE(goodbye);
  EXPECT_EQ(goodbye->code, pr::ErrorCode::kFrameTooLarge);
  EXPECT_NE(goodbye->reason.find("4096 bytes before login"), std::string::npos) << goodbye->reason;
  EXPECT_TRUE(c.WaitClosed());
}

INSTANTIATE_TEST_SUITE_P(Table, FrameBeforeLoginTest,
                         ::testing::Values(Case{"BeforeTheHandshake", Stage::kNothingSent},
                                           Case{"AfterTheHandshake", Stage::kHandshakeDone},
                                           Case{"AsAGuest", Stage::kGuest}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(FrameBeforeLoginTest, AMemberMaySendLargerFrames) {
  RawConnection c(server_->port());
  ASSERT_TRUE(c.HandshakeAndGuestLogin());
  const auto member = c.Call("BenchMember", {});
  ASSERT_TRUE(member && member->GetBool("status"));
  pr::ParamObject big;
  big.PutUtfString("blob", std::string(4 * kLimitBeforeLogin, 'x'));
  const auto echoed = c.Call("echo", big);
  ASSERT_TRUE(echoed);
  EXPECT_EQ(*echoed, big);
}

TEST(ConnectionsPerAddressTest, OneAddressGetsItsShareAndOtherAddressesStillConnect) {
  ServerProcess server({"--max-connections-per-address", "3"});
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) {
    held.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(held.back()->Handshake()) << "connection " << i;
  }
  RawConnection fourth(server.port());
  const auto goodbye = Goodbye(fourth);
  ASSERT_TRUE(goodbye);
  EXPECT_EQ(goodbye->code, pr::ErrorCode::kServerFull);
  EXPECT_EQ(goodbye->reason, "too many connections from your address, try again later");
  EXPECT_TRUE(fourth.WaitClosed());

  RawConnection elsewhere(server.port(), "127.0.0.2");
  EXPECT_TRUE(elsewhere.Handshake());
  for (const auto& c : held) EXPECT_TRUE(c->Send(pr::KeepAlive{}) && !c->closed());

  // A closed connection gives its place back (once the server has seen it close).
  held.pop_back();
  bool admitted = false;
  for (int attempt = 0; attempt < 100 && !admitted; ++attempt) {
    RawConnection again(server.port());
    admitted = again.Handshake();
    if (!admitted) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(admitted);
}

}  // namespace
}  // namespace ludo::testing
