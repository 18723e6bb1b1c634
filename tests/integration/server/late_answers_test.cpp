// Answers of hashing jobs whose asker logged out, logged in again or closed: they reach nobody.
#include <gtest/gtest.h>

#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

struct SlowCommand {
  const char* command;
  pr::ParamObject params;
};

void PrintTo(const SlowCommand& c, std::ostream* out) { *out << c.command; }

class LateAnswerTest : public ::testing::TestWithParam<SlowCommand> {};

// The request waits for a worker while its connection logs out and closes; the next connection (which
// may get the freed connection's memory) must not receive the answer, and the server goes on.
TEST_P(LateAnswerTest, AnswerForAClosedConnectionReachesNoOtherConnection) {
  ServerProcess server;
  for (int round = 0; round < 3; ++round) {
    {
      RawConnection asker(server.port());
      ASSERT_TRUE(asker.HandshakeAndGuestLogin()) << server.ReadLog();
      ASSERT_TRUE(asker.SendRequest(GetParam().command, GetParam().params));
      ASSERT_TRUE(asker.Send(pr::Logout{}));
      ASSERT_TRUE(asker.ReadUntil<pr::LogoutOk>());
    }
    RawConnection next(server.port());
    ASSERT_TRUE(next.HandshakeAndGuestLogin());
    EXPECT_FALSE(next.ReadResponse(GetParam().command, std::chrono::milliseconds(1500))) << "round " << round;
  }
  EXPECT_TRUE(ConnectedGuest(server.port())->Call("echo")) << server.ReadLog();
  EXPECT_NE(server.ReadLog().find("answer to " + std::string(GetParam().command) + " dropped"), std::string::npos);
}

// The same connection logs out and in again as another guest before the answer is ready: the new user
// did not ask, so it gets nothing.
TEST_P(LateAnswerTest, AnswerAfterLogoutIsNotGivenToTheConnectionsNextUser) {
  ServerProcess server;
  RawConnection c(server.port());
  ASSERT_TRUE(c.HandshakeAndGuestLogin());
  ASSERT_TRUE(c.SendRequest(GetParam().command, GetParam().params));
  ASSERT_TRUE(c.Send(pr::Logout{}));
  ASSERT_TRUE(c.Send(pr::Login{"TavloLudoZone", "", "", {}}));
  ASSERT_TRUE(c.ReadUntil<pr::LoginOk>());
  EXPECT_FALSE(c.ReadResponse(GetParam().command, std::chrono::milliseconds(1500)));
  ASSERT_TRUE(c.SendRequest("echo", {}));
  EXPECT_TRUE(c.ReadResponse("echo"));
}

INSTANTIATE_TEST_SUITE_P(HashingCommands, LateAnswerTest,
                         ::testing::Values(SlowCommand{"Login", LoginParams("nobody", "some-password")},
                                           SlowCommand{"SignUp", SignUpParams("newcomer", "newcomer-password")}),
                         [](const auto& test) { return std::string(test.param.command); });

}  // namespace
}  // namespace ludo::testing
