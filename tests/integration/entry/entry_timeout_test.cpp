// The login against a host that accepts the connection but never answers: the spinner ends after the
// handshake time-out with the connection notice, on the engine's fake real-time clock.
#include <gtest/gtest.h>

#include "entry_end_to_end.h"
#include "support/loopback_listener.h"

namespace ludo::testing {
namespace {

class EntryTimeoutTest : public EntryEndToEnd {};

TEST_F(EntryTimeoutTest, ALoginAgainstAHostThatNeverAnswersEndsAfterTheHandshakeTimeOut) {
  LoopbackListener host;  // the kernel completes the TCP connect; nothing ever reads or writes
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
