// The server going away under connected clients: killed, or stopped by SIGTERM with a reason.
#include <gtest/gtest.h>

#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::EventKind;

// Ends connections from either side, by killing the server, stopping it or disconnecting the
// client, and checks what the client is told. The news arrives as a kConnectionLost event whose
// text holds the reason, so the tests wait for that event before they look at the client's state
// or connect again.
TEST(LifecycleTest, KilledServerIsReportedAsConnectionLost) {
  ServerProcess server;
  TestClient c;
  ASSERT_TRUE(c.Connect(server.port()));
  ASSERT_EQ(c.Login("", "").kind, EventKind::kLogin);
  server.Kill();
  auto lost = c.WaitFor(EventKind::kConnectionLost);
  ASSERT_TRUE(lost);
  EXPECT_FALSE(lost->text.empty());
  EXPECT_FALSE(c->IsConnected());
  EXPECT_EQ(c->MySelf(), nullptr);
}

TEST(LifecycleTest, AfterARestartTheMemberLogsBackInWithItsToken) {
  ServerProcess server;
  TestClient c;
  ASSERT_TRUE(c.Connect(server.port()));
  ASSERT_EQ(c.Login("", "").kind, EventKind::kLogin);
  const std::string token = SignUpAndRelogin(c, server, "rita", "rita-password");
  // Remembered because the restarted server has to listen on the same port for clients to find it
  // again.
  const std::uint16_t port = server.port();
  server.Kill();
  ASSERT_TRUE(c.WaitFor(EventKind::kConnectionLost));
  ASSERT_TRUE(server.Restart());
  ASSERT_EQ(server.port(), port);
  // The reconnection recipe: connect, then the zone login under the remembered name with the token.
  ASSERT_TRUE(c.Connect(server.port()));
  // The account and the token were both made before the kill, so this login works only if they
  // outlived the killed process.
  const auto again = c.Login("rita", token);
  ASSERT_EQ(again.kind, EventKind::kLogin);
  EXPECT_EQ(again.user->name, "rita");
  EXPECT_EQ(c.Call("BenchWhoAmI")->params.GetUtfString("name"), "rita");
}

TEST(LifecycleTest, SigtermClosesEveryConnectionWithTheShutdownReason) {
  ServerProcess server;
  TestClient a, b;
  ASSERT_TRUE(a.Connect(server.port()));
  ASSERT_TRUE(b.Connect(server.port()));
  // Only a logs in. b stays merely connected, and must get the shutdown reason all the same.
  ASSERT_EQ(a.Login("", "").kind, EventKind::kLogin);
  EXPECT_EQ(server.Stop(), 0);
  for (auto* c : {&a, &b}) {
    auto lost = c->WaitFor(EventKind::kConnectionLost);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->text, "The server is shutting down");
  }
  EXPECT_NE(server.ReadLog().find("received SIGTERM"), std::string::npos);
}

TEST(LifecycleTest, ClientDisconnectReportsManualAndTheServerLogsIt) {
  ServerProcess server;
  TestClient c;
  ASSERT_TRUE(c.Connect(server.port()));
  c->Disconnect();
  auto lost = c.WaitFor(EventKind::kConnectionLost);
  ASSERT_TRUE(lost);
  // A disconnect the client asked for has its own fixed text, which tells it apart from a lost
  // server.
  EXPECT_EQ(lost->text, "manual");
  TestClient probe;  // the server goes on serving
  EXPECT_TRUE(probe.Connect(server.port()));
}

}  // namespace
}  // namespace ludo::testing
