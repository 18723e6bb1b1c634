// The lobby after a lost connection: the retry panel, the probe that gates the reconnection, and the
// reconnection's outcome (back in the zone as the member, or the panel again).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "client/lobby/connectivity_probe.h"
#include "client/net/sfs.h"
#include "client/platform/log.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

class LobbyRetryTest : public LobbyFixture {
 protected:
  void SetUp() override {
    std::ofstream(probeFile_) << "ok";
    ConnectivityProbe::address("file://" + probeFile_);
    EnterLobby();
  }
  void TearDown() override { std::filesystem::remove(probeFile_); }

  void LoseConnection() {
    peer.Drop();
    ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
    EXPECT_FALSE(SFS::connected());
  }
  bool RetryOutcomeShown() {
    return RunUntil([&] { return !SpinnerShown(); });
  }

  // One file per test process: CTest runs the cases of this suite in parallel, and each removes its own.
  const std::string probeFile_ = ::testing::TempDir() + "/lobby-probe-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
};

TEST_F(LobbyRetryTest, LostConnectionShowsTheRetryPanel) {
  EXPECT_FALSE(Shown("RetryPopUp"));
  LoseConnection();
}

TEST_F(LobbyRetryTest, UnreachableProbeShowsThePanelAgainWithoutTouchingTheConnection) {
  LoseConnection();
  ConnectivityProbe::address("file://" + probeFile_ + ".missing");
  const int accepted = peer.connectionsAccepted();
  SFS* manager = SFS::SFSObj();
  Click("RetryButton");
  EXPECT_TRUE(SpinnerShown());
  EXPECT_FALSE(Shown("RetryPopUp"));
  ASSERT_TRUE(RetryOutcomeShown());
  EXPECT_TRUE(Shown("RetryPopUp"));
  EXPECT_EQ(SFS::SFSObj(), manager) << "the connection manager's object stays";
  RunFor(2);
  EXPECT_EQ(peer.connectionsAccepted(), accepted);
}

TEST_F(LobbyRetryTest, ReachableProbeReconnectsAsTheMemberAndRefreshesTheRecord) {
  LoseConnection();
  peer.ClearReceived();
  Click("RetryButton");
  ASSERT_TRUE(RetryOutcomeShown());
  EXPECT_FALSE(Shown("RetryPopUp"));
  EXPECT_TRUE(SFS::userLoggedIn());
  auto logins = peer.ReceivedOf<protocol::Login>();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user_name, "alice");
  EXPECT_EQ(logins[0].password, "token-of-alice");
  EXPECT_EQ(logins[0].zone, "TavloLudoZone");
  EXPECT_EQ(AwaitRequest("GetUserDetail").command, "GetUserDetail");
}

TEST_F(LobbyRetryTest, RefusedConnectionShowsThePanelAgain) {
  LoseConnection();
  SFS::Configure(SFSConfig("test", "127.0.0.1", ClosedPort(), ""));
  LogCapture log;
  Click("RetryButton");
  ASSERT_TRUE(RetryOutcomeShown());
  EXPECT_TRUE(Shown("RetryPopUp"));
  EXPECT_FALSE(SFS::connected());
  EXPECT_TRUE(log.Contains("lobby retry"));
}

}  // namespace
}  // namespace ludo::testing
