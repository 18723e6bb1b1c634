// Reconnect, the screens' reconnection recipe and the DisconnectionHandler watcher.
#include "client/net/reconnection.h"

#include <gtest/gtest.h>

#include "client/core/user_data.h"
#include "client/net/disconnection_handler.h"
#include "client/net/sfs.h"
#include "client/platform/log.h"
#include "net_fixture.h"

namespace ludo {
namespace {

namespace pr = protocol;
using testing::NetFixture;

// Drives three layers of connection recovery against the scripted peer: SFS::Reconnect, the
// ReconnectRoutine recipe, and the DisconnectionHandler component. The usual path is to log in,
// drop the peer's socket, pump until the client notices, clear the peer's record, and then check
// what the recovery sends. Clearing matters because the tests count logins and joins exactly. The
// handler tests instead count log lines, since that is where its reactions show.
class ReconnectTest : public NetFixture {
 protected:
  // Runs Reconnect and returns "ok" or the failure text.
  std::string RunReconnect() {
    // Empty means that neither callback has fired yet, so the pump below stops on success and on
    // failure alike.
    std::string result;
    SFS::Reconnect([&] { result = "ok"; }, [&](const std::string& e) { result = e; });
    EXPECT_TRUE(PumpUntil([&] { return !result.empty(); }));
    return result;
  }
  // Waits until the client itself has noticed the loss, so that a following reconnect doesn't
  // start from a connection it still believes is up. The record is cleared last, leaving only the
  // reconnect's own messages to count.
  void LoseTheConnection() {
    peer.Drop();
    ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
    peer.ClearReceived();
  }
};

TEST_F(ReconnectTest, AfterAPlainLoginThereIsNoRememberedZone) {
  // LogIn alone leaves no zone for Reconnect to return to; the tests below go through SwitchZone
  // for that.
  LogIn("", "TavloLudoZone");
  EXPECT_EQ(RunReconnect(), "NoUserLoggedIn");
}

TEST_F(ReconnectTest, AfterAZoneSwitchItLogsInAgainAndRejoinsTheRememberedRoom) {
  SFS::sessionToken("tok");
  LogIn("asha", "BasicExamples");
  bool switched = false;
  SFS::SwitchZone("TavloLudoZone", [&] { switched = true; });
  ASSERT_TRUE(PumpUntil([&] { return switched; }));
  Join("table-1");
  LoseTheConnection();

  EXPECT_EQ(RunReconnect(), "ok");
  auto logins = peer.ReceivedOf<pr::Login>();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user_name, "asha");
  // The session token set at the start serves as the password of the repeated login.
  EXPECT_EQ(logins[0].password, "tok");
  EXPECT_EQ(logins[0].zone, "TavloLudoZone");
  ASSERT_EQ(peer.ReceivedOf<pr::JoinRoom>().size(), 1u);
  EXPECT_EQ(peer.ReceivedOf<pr::JoinRoom>()[0].name, "table-1");
  ASSERT_TRUE(SFS::currentRoom());
  EXPECT_EQ(SFS::currentRoom()->name, "table-1");
}

TEST_F(ReconnectTest, WithoutARememberedRoomItSucceedsRightAfterTheZoneLogin) {
  LogIn("", "BasicExamples");
  bool switched = false;
  SFS::SwitchZone("TavloLudoZone", [&] { switched = true; });
  ASSERT_TRUE(PumpUntil([&] { return switched; }));
  LoseTheConnection();
  EXPECT_EQ(RunReconnect(), "ok");
  EXPECT_TRUE(peer.ReceivedOf<pr::JoinRoom>().empty());
  EXPECT_TRUE(SFS::userLoggedIn());
}

TEST_F(ReconnectTest, ARefusedConnectionReportsTheConnectionsError) {
  LogIn("", "BasicExamples");
  bool switched = false;
  SFS::SwitchZone("TavloLudoZone", [&] { switched = true; });
  ASSERT_TRUE(PumpUntil([&] { return switched; }));
  LoseTheConnection();
  // Configured only after the login and the loss, so the first connection still reaches the peer
  // and just the reconnect meets the closed port.
  SFS::Configure(SFSConfig("test", "127.0.0.1", ClosedPort(), ""));
  EXPECT_NE(RunReconnect().find("refused"), std::string::npos);
}

class ReconnectionRecipeTest : public NetFixture {
 protected:
  // Starts the recipe as a routine and runs it to its end.
  ReconnectOutcome RunRecipe(bool joinGameRoom) {
    // Stays empty until the recipe reports, which tells an unfinished run from a failed one.
    std::optional<ReconnectOutcome> outcome;
    Routines::Start(&owner_, "reconnect",
                    ReconnectRoutine(joinGameRoom, [&](const ReconnectOutcome& o) { outcome = o; }));
    // Checked before any frame runs, so the old object must already be gone when Start returns.
    EXPECT_EQ(Find(SFS::kObjectName), nullptr);  // destroyed at once
    // PumpUntil's frames advance neither clock, so real time that the recipe waits for has to pass
    // here.
    AdvanceRealTime(1);
    EXPECT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
    // A run that never reports comes back as a failed Connect step, so callers can read the
    // outcome without testing for empty.
    return outcome.value_or(ReconnectOutcome{ReconnectOutcome::Step::Connect, "did not finish", nullptr});
  }
  // Only its address is used, as the owner passed to Routines::Start.
  const char owner_ = 0;
};

TEST_F(ReconnectionRecipeTest, AfterALossItConnectsLogsInAsTheMemberAndJoinsTheGameRoom) {
  UserData::username = "asha";
  SFS::sessionToken("tok");
  // The recipe takes its room from here: this test never joins one before the loss, yet "table-3"
  // is joined afterwards.
  ZoneManager::gameRoom = "table-3";
  LogIn("asha");
  peer.Drop();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
  peer.ClearReceived();

  ReconnectOutcome outcome = RunRecipe(true);
  EXPECT_TRUE(outcome.ok()) << outcome.error;
  ASSERT_TRUE(outcome.room);
  EXPECT_EQ(outcome.room->name, "table-3");
  auto logins = peer.ReceivedOf<pr::Login>();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user_name, "asha");
  EXPECT_EQ(logins[0].password, "tok");
  EXPECT_EQ(logins[0].zone, "TavloLudoZone");
  EXPECT_NE(SFS::SFSObj(), nullptr);  // recreated by the connection
}

TEST_F(ReconnectionRecipeTest, WhenTheConnectionSurvivedEveryStepSucceedsWithoutSendingAndNoObjectComesBack) {
  UserData::username = "asha";
  SFS::sessionToken("tok");
  ZoneManager::gameRoom = "table-3";
  LogIn("asha");
  Join("table-3");
  peer.ClearReceived();

  ReconnectOutcome outcome = RunRecipe(true);
  EXPECT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(SFS::SFSObj(), nullptr);  // it comes back with the next request that is sent
  SFS::SendExtensionRequest("getInfo", {});
  ASSERT_NE(SFS::SFSObj(), nullptr);
  // Once the marker has arrived, so has everything sent before it. A stray login or join from the
  // recipe would therefore raise the count above two.
  ClientBarrier();
  ASSERT_EQ(peer.received().size(), 2u);  // "getInfo" and the barrier only
  EXPECT_TRUE(std::holds_alternative<pr::ExtensionRequest>(peer.received()[0]));
}

TEST_F(ReconnectionRecipeTest, AFailedStepIsNamedWithItsText) {
  UserData::username = "asha";
  ZoneManager::gameRoom = "gone";
  LogIn("");
  peer.Drop();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
  peer.ClearReceived();
  // Silenced only after LogIn, which needs the automatic answer. With logins unanswered, the test
  // can send its own refusal.
  peer.silent.insert(pr::MessageType::kJoinRoom);
  peer.silent.insert(pr::MessageType::kLogin);

  std::optional<ReconnectOutcome> outcome;
  Routines::Start(&owner_, "reconnect", ReconnectRoutine(true, [&](const ReconnectOutcome& o) { outcome = o; }));
  AdvanceRealTime(1);
  // The refusal must answer a login that is already pending, so wait until the request has
  // arrived.
  ASSERT_TRUE(PumpUntil([&] { return !peer.ReceivedOf<pr::Login>().empty(); }));
  peer.Send(pr::LoginError{pr::ErrorCode::kBadCredentials, "token needed"});
  ASSERT_TRUE(PumpUntil([&] { return outcome.has_value(); }));
  EXPECT_EQ(outcome->failedStep, ReconnectOutcome::Step::Login);
  EXPECT_EQ(outcome->error, "token needed");
}

TEST_F(ReconnectionRecipeTest, StoppingTheRoutineEndsItMidwayWithoutAnOutcome) {
  UserData::username = "asha";
  bool called = false;
  const RoutineId id =
      Routines::Start(&owner_, "reconnect", ReconnectRoutine(false, [&](const ReconnectOutcome&) { called = true; }));
  // Stopped before any frame has run; the time and frames that follow would let a routine that was
  // still alive carry on.
  Routines::Stop(id);
  AdvanceRealTime(2);
  Frames(3);
  EXPECT_FALSE(called);
  // This test never logs in, so a client could only have come from the recipe.
  EXPECT_FALSE(SFS::hasClient());  // Connect was never reached
}

class DisconnectionHandlerTest : public NetFixture {
 protected:
  // Counts whole-line matches, each adding 1, so a line with another reason or extra text doesn't
  // count.
  int Reactions(const LogCapture& log, const std::string& reason) {
    int n = 0;
    for (const auto& line : log.lines()) n += line == "Game server connection down: " + reason;
    return n;
  }
};

TEST_F(DisconnectionHandlerTest, ShownWhileDisconnectedReactsOnceOneFrameLater) {
  LogCapture log;
  auto* handler = engine().CreateNode("watcher")->AddComponent<DisconnectionHandler>();
  // Adding the component does not react by itself; the reaction comes with the next frame.
  EXPECT_EQ(Reactions(log, "UNKNOWN"), 0);
  Frame(0);
  EXPECT_EQ(Reactions(log, "UNKNOWN"), 1);
  Frames(3);
  EXPECT_EQ(Reactions(log, "UNKNOWN"), 1);
  EXPECT_FALSE(handler->Check());
}

TEST_F(DisconnectionHandlerTest, ReactsToALossWhileShownAndToTheForegroundOnlyWhenDisconnected) {
  LogIn();
  LogCapture log;
  Node* node = engine().CreateNode("watcher");
  auto* handler = node->AddComponent<DisconnectionHandler>();
  std::vector<std::string> screenReactions;
  handler->onConnectionDown = [&](const std::string& reason) { screenReactions.push_back(reason); };
  // Lets the delayed first check go by while connected, so it can't be mistaken for a later
  // reaction.
  Frames(2);
  engine().ApplicationPause(true);  // the app's background and foreground come through the engine
  engine().ApplicationPause(false);
  EXPECT_TRUE(log.lines().empty());  // connected: no reaction

  peer.Drop();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));
  // A loss seen live carries its own reason, while the check on returning to the foreground
  // reports "UNKNOWN".
  EXPECT_EQ(Reactions(log, "Connection closed by the server"), 1);
  engine().ApplicationPause(true);
  EXPECT_EQ(Reactions(log, "UNKNOWN"), 0);
  engine().ApplicationPause(false);
  EXPECT_EQ(Reactions(log, "UNKNOWN"), 1);
  // The callback receives the same reasons as the log, in order, and going to the background adds
  // none.
  EXPECT_EQ(screenReactions, (std::vector<std::string>{"Connection closed by the server", "UNKNOWN"}));

  node->SetActive(false);
  // The connection is already down, so the event is raised by hand to show that a hidden node no
  // longer listens.
  SFS::FireConnectionLostEvent("later");
  EXPECT_EQ(Reactions(log, "later"), 0);  // hidden: unsubscribed
}

}  // namespace
}  // namespace ludo
