// SFS connection, zone login, zone switch, rooms and notifications against a scripted loopback peer.
#include <gtest/gtest.h>

#include "client/net/sfs.h"
#include "client/platform/engine.h"
#include "net_fixture.h"

namespace ludo {
namespace {

namespace pr = protocol;
using testing::NetFixture;

// Drives the static SFS client against a scripted peer and checks both ends: the callbacks, flags
// and events on the client, and the requests that the peer received. Answers arrive as frames run,
// so a test waits for a known outcome with PumpUntil, and passes a ClientBarrier or PeerBarrier
// before asserting that something was not sent or not reported. A message type listed in
// peer.silent gets no automatic answer, which lets the test send its own at the moment it chooses.
// The usual order is connect, log in, join, then act, and several tests check what happens when a
// step is left out.
class ConnectionManagerTest : public NetFixture {};

TEST_F(ConnectionManagerTest, ConnectWhileConnectedSucceedsAtOnceWithoutANewConnection) {
  bool first = false;
  SFS::Connect([&] { first = true; });
  ASSERT_TRUE(PumpUntil([&] { return first; }));
  EXPECT_TRUE(SFS::connected());
  ASSERT_NE(SFS::SFSObj(), nullptr);
  EXPECT_TRUE(SFS::SFSObj()->listenersAssigned());

  bool second = false;
  // The callback runs inside Connect, so a caller must have its own state ready before the call
  // and cannot count on the answer coming in a later frame.
  SFS::Connect([&] { second = true; });
  EXPECT_TRUE(second);  // at once, before any frame
  // The barrier gives a stray second connection time to reach the peer before the count is read.
  ClientBarrier();
  EXPECT_EQ(peer.connectionsAccepted(), 1);
}

TEST_F(ConnectionManagerTest, LoginWhileDisconnectedConnectsFirstThenLogsInWithTheSameArguments) {
  // The token has to be set before the login, because it is the password that the peer must
  // receive below.
  SFS::sessionToken("token-1");
  LogIn("asha", "TavloLudoZone");
  auto logins = peer.ReceivedOf<pr::Login>();
  // An assertion, not an expectation: the next lines index logins[0], which would be out of bounds
  // if no login had arrived.
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].user_name, "asha");
  EXPECT_EQ(logins[0].password, "token-1");
  EXPECT_EQ(logins[0].zone, "TavloLudoZone");
  EXPECT_TRUE(SFS::userLoggedIn());
  EXPECT_EQ(SFS::lastUserName(), "asha");
  EXPECT_EQ(SFS::currentZone(), "TavloLudoZone");
}

TEST_F(ConnectionManagerTest, RefusedConnectionReachesTheLoginFailureAndTheNextConnectUsesANewWiredClient) {
  // Nothing listens on this port, so the connect is refused. Login has to pass that failure on to
  // its own error callback, although no login request was ever sent.
  SFS::Configure(SFSConfig("test", "127.0.0.1", ClosedPort(), ""));
  std::string error;
  bool succeeded = false;
  SFS::Login(
      "", "", "TavloLudoZone", [&] { succeeded = true; }, [&](const std::string& e) { error = e; });
  ASSERT_TRUE(PumpUntil([&] { return !error.empty(); }));
  EXPECT_FALSE(succeeded);
  // Matches a part of the text, so the wording around it may change without breaking the test.
  EXPECT_NE(error.find("refused"), std::string::npos) << error;
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::hasClient());  // discarded after the failed attempt
  // The component is still available, but its listeners belonged to the discarded client. The flag
  // must read false until the next Connect has wired a new one.
  EXPECT_FALSE(SFS::SFSObj()->listenersAssigned());

  SFS::Configure(SFSConfig("test", "127.0.0.1", peer.port(), ""));
  bool connected = false;
  SFS::Connect([&] { connected = true; });
  // Checked before any frame runs: the listeners must be in place when Connect returns, so that
  // the outcome of the attempt finds them.
  EXPECT_TRUE(SFS::SFSObj()->listenersAssigned());
  ASSERT_TRUE(PumpUntil([&] { return connected; }));
  EXPECT_TRUE(SFS::connected());
}

TEST_F(ConnectionManagerTest, OverlappingConnectsReportOnlyToTheLatestCallbacks) {
  int firstCalls = 0, secondCalls = 0;
  // Both calls are made before a frame runs, so the second one meets an attempt that is still
  // under way.
  SFS::Connect([&] { ++firstCalls; });
  SFS::Connect([&] { ++secondCalls; });
  ASSERT_TRUE(PumpUntil([&] { return secondCalls > 0; }));
  ClientBarrier();
  // The second call replaces the stored callback instead of queueing behind it. The first caller
  // hears nothing, even though the connection it asked for is made.
  EXPECT_EQ(firstCalls, 0);
  EXPECT_EQ(secondCalls, 1);
  EXPECT_TRUE(SFS::connected());
  EXPECT_EQ(peer.connectionsAccepted(), 1);
}

TEST_F(ConnectionManagerTest, LoginWhileLoggedInAnswersByUserAndZoneWithoutSending) {
  LogIn("", "TavloLudoZone");
  // The login asked for an empty name and the server assigned one. The cases below need the
  // assigned name, hence the assertion on it.
  const std::string me = SFS::loggedInUsername();
  ASSERT_EQ(me, "guest#7");

  struct Case {
    std::string user, zone, expectedError;
  };
  // An empty expectedError stands for success. No case combines another user with another zone, so
  // the test does not fix which of the two errors would win there.
  const Case cases[] = {
      {me, "TavloLudoZone", ""},
      {"", "TavloLudoZone", ""},  // the guest asks for a guest again
      {me, "BasicExamples", "already logged in in different zone"},
      {"", "BasicExamples", "already logged in in different zone"},
      {"someone", "TavloLudoZone", "already logged in with different user"},
  };
  for (const Case& c : cases) {
    bool ok = false;
    std::string error;
    SFS::Login(
        c.user, "", c.zone, [&] { ok = true; }, [&](const std::string& e) { error = e; });
    // Nothing is pumped between Login and this check, so the answer must come from the client's
    // own state within the call.
    EXPECT_EQ(ok, c.expectedError.empty()) << c.user << " " << c.zone;
    EXPECT_EQ(error, c.expectedError);
  }
  ClientBarrier();
  // The one login is that of LogIn at the top; the five calls of the table added none.
  EXPECT_EQ(peer.ReceivedOf<pr::Login>().size(), 1u);
}

TEST_F(ConnectionManagerTest, LoginRefusedByTheServerPassesItsMessageAndClearsTheFlag) {
  // Without this the peer would accept the login by itself, and the error sent below would come
  // too late.
  peer.silent.insert(pr::MessageType::kLogin);
  std::string error;
  SFS::Login("asha", "", "TavloLudoZone", nullptr, [&](const std::string& e) { error = e; });
  // Waits until the request has reached the peer, so that the error is an answer to it and not a
  // message that precedes it.
  ASSERT_TRUE(PumpUntil([&] { return !peer.ReceivedOf<pr::Login>().empty(); }));
  peer.Send(pr::LoginError{pr::ErrorCode::kBadCredentials, "token needed"});
  ASSERT_TRUE(PumpUntil([&] { return !error.empty(); }));
  EXPECT_EQ(error, "token needed");
  EXPECT_FALSE(SFS::userLoggedIn());
  // A refused login ends the login, not the connection; the caller can try again without
  // connecting anew.
  EXPECT_TRUE(SFS::connected());
}

TEST_F(ConnectionManagerTest, SwitchZoneLogsOutAndBackInUnderTheRememberedMemberWithTheSessionToken) {
  SFS::sessionToken("tok");
  LogIn("asha", "TavloLudoZone");

  bool same = false;
  // Switching to the current zone succeeds inside the call and sends no logout, which the count of
  // one logout further down confirms.
  SFS::SwitchZone("TavloLudoZone", [&] { same = true; });
  EXPECT_TRUE(same);
  EXPECT_EQ(SFS::lastZoneName(), "");  // nothing was switched

  bool switched = false;
  SFS::SwitchZone("BasicExamples", [&] { switched = true; });
  ASSERT_TRUE(PumpUntil([&] { return switched; }));
  EXPECT_EQ(peer.ReceivedOf<pr::Logout>().size(), 1u);
  auto logins = peer.ReceivedOf<pr::Login>();
  // The first login is that of LogIn, the second that of the switch. SwitchZone takes no user
  // name, so logins[1] shows what the client remembered.
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].user_name, "asha");
  EXPECT_EQ(logins[1].password, "tok");
  EXPECT_EQ(logins[1].zone, "BasicExamples");
  EXPECT_EQ(SFS::rememberUsername(), "asha");
  // This holds the target of the last switch, not the zone that was left: after going from
  // TavloLudoZone to BasicExamples it reads BasicExamples.
  EXPECT_EQ(SFS::lastZoneName(), "BasicExamples");
  EXPECT_EQ(SFS::currentZone(), "BasicExamples");
}

TEST_F(ConnectionManagerTest, AGuestSwitchesZoneAsAGuest) {
  // The token is set although the login is a guest's, so that the test can tell a withheld token
  // from a missing one.
  SFS::sessionToken("tok");
  LogIn("", "TavloLudoZone");
  bool switched = false;
  SFS::SwitchZone("BasicExamples", [&] { switched = true; });
  ASSERT_TRUE(PumpUntil([&] { return switched; }));
  auto logins = peer.ReceivedOf<pr::Login>();
  ASSERT_EQ(logins.size(), 2u);
  // The switch asks for a guest again with an empty name. It must not reuse the name the server
  // assigned at the first login.
  EXPECT_EQ(logins[1].user_name, "");
  EXPECT_EQ(logins[1].password, "");  // the token is never sent for a guest login
}

TEST_F(ConnectionManagerTest, OperationsThatNeedALoginRefuseWithoutOne) {
  std::vector<std::string> errors;
  // One recorder serves all three calls. They fail before they return, so the errors are read
  // without running a frame.
  auto record = [&](const std::string& e) { errors.push_back(e); };
  SFS::SwitchZone("BasicExamples", nullptr, record);
  SFS::JoinRoom("r1", nullptr, record);
  SFS::CallExtension("GetUserDetail", {}, nullptr, record);
  EXPECT_EQ(errors, (std::vector<std::string>{"No user logged in", "No user logged in", "No user logged in"}));
  // A refused call must leave no entry behind, or its time-out would report a second failure
  // later.
  EXPECT_TRUE(SFS::pendingExtensionRequests().empty());
}

TEST_F(ConnectionManagerTest, JoinRoomOfAJoinedRoomSucceedsAtOnceAndJoinRecordsTheRoomName) {
  LogIn();
  RoomPtr room = Join("table-1");
  ASSERT_TRUE(room);
  EXPECT_EQ(SFS::lastRoomName(), "table-1");
  EXPECT_EQ(SFS::currentRoom(), room);
  EXPECT_EQ(SFS::lastJoinedRoom(), room);

  RoomPtr again;
  // The room is already held, so the callback runs inside JoinRoom with the same shared pointer
  // and the peer sees a single join request.
  SFS::JoinRoom("table-1", [&](const RoomPtr& r) { again = r; });
  EXPECT_EQ(again, room);
  ClientBarrier();
  auto joins = peer.ReceivedOf<pr::JoinRoom>();
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].password, "");
  EXPECT_EQ(joins[0].room_to_leave, -1);
  EXPECT_FALSE(joins[0].spectator);
}

TEST_F(ConnectionManagerTest, JoinErrorsAreSortedByTheirText) {
  LogIn();
  // The room must be joined before the peer falls silent on joins, because the first case needs a
  // room that is really held.
  RoomPtr held = Join("table-1");
  peer.silent.insert(pr::MessageType::kJoinRoom);

  struct Case {
    std::string serverText;
    RoomPtr expectedRoom;
    std::string expectedError;
  };
  // The three cases are sent with the same error code, even "Room is full", so the text alone
  // decides the outcome.
  const Case cases[] = {
      {"Room table-1 already joined", held, ""},     // counted as success with the held room
      {"Room table-9 already joined", nullptr, ""},  // names no joined room: neither callback
      {"Room is full", nullptr, "Room is full"},
  };
  for (const Case& c : cases) {
    // Each case asks for table-2, yet the first one gets table-1: the room handed to the callback
    // is the one named in the server's text, not the one requested.
    RoomPtr got;
    std::string error;
    SFS::JoinRoom(
        "table-2", [&](const RoomPtr& r) { got = r; }, [&](const std::string& e) { error = e; });
    peer.Send(pr::JoinRoomError{pr::ErrorCode::kAlreadyJoined, c.serverText});
    // The second case calls neither callback, so there is no outcome to wait for; the barrier
    // marks the point where the error has been handled.
    PeerBarrier();
    EXPECT_EQ(got, c.expectedRoom) << c.serverText;
    EXPECT_EQ(error, c.expectedError) << c.serverText;
  }
}

TEST_F(ConnectionManagerTest, LeaveRoomRefusalsAndTheOwnExitCallingTheLatestLeaveCallback) {
  LogIn();
  RoomPtr room = Join("table-1");
  // Keeps the peer from confirming the leave, so that the exit can be sent after the refused call
  // below has been made.
  peer.silent.insert(pr::MessageType::kLeaveRoom);

  std::string error;
  SFS::LeaveRoom(nullptr, nullptr, [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "Null Request");

  int firstLeft = 0, secondLeft = 0;
  SFS::LeaveRoom(room, [&] { ++firstLeft; });
  auto notJoined = std::make_shared<gameclient::Room>(gameclient::Room{999, "elsewhere", 4, {}});
  // The refused call still stores its success callback. That is why the exit from table-1 later
  // runs secondLeft, although this call was about another room.
  SFS::LeaveRoom(
      notJoined, [&] { ++secondLeft; }, [&](const std::string& e) { error = e; });
  EXPECT_EQ(error, "Not Joined");

  std::vector<RoomPtr> updates;
  SFS::RoomPlayersUpdated.Subscribe([&](const RoomPtr& r) { updates.push_back(r); });
  // The own user id is what makes this the client's own exit and clears the current room. The
  // update event is raised for it as well, with the room just left.
  peer.Send(pr::UserLeftRoom{room->id, peer.ownUserId});
  ASSERT_TRUE(PumpUntil([&] { return !updates.empty(); }));
  EXPECT_EQ(firstLeft, 0);  // its slot was replaced by the refused call
  EXPECT_EQ(secondLeft, 1);
  EXPECT_EQ(updates[0], room);
  EXPECT_EQ(SFS::currentRoom(), nullptr);
  // One request for three calls: the null room and the room that is not joined are refused before
  // anything is sent.
  ASSERT_EQ(peer.ReceivedOf<pr::LeaveRoom>().size(), 1u);
  EXPECT_EQ(peer.ReceivedOf<pr::LeaveRoom>()[0].room, room->id);
}

TEST_F(ConnectionManagerTest, UserIsTheOwnUserEvenWhenAnotherMemberIsListedFirst) {
  // Has to be set before the join, so that ravi is already in the room when the own user enters
  // and comes first in the list.
  peer.roomOccupants["table-1"] = {pr::UserInfo{3, "ravi", {}}};
  LogIn();
  Join("table-1");
  ASSERT_EQ(SFS::sfs().Users().size(), 2u);
  ASSERT_TRUE(SFS::user());
  EXPECT_EQ(SFS::user()->name, "guest#7");
  EXPECT_EQ(SFS::loggedInUsername(), "guest#7");
}

TEST_F(ConnectionManagerTest, RoomNotificationsBecomeEvents) {
  peer.roomOccupants["table-1"] = {pr::UserInfo{3, "ravi", {}}};
  LogIn();
  RoomPtr room = Join("table-1");

  std::vector<RoomPtr> updates;
  std::vector<std::string> messages;
  std::vector<std::pair<std::string, std::vector<std::string>>> variableChanges;
  SFS::RoomPlayersUpdated.Subscribe([&](const RoomPtr& r) { updates.push_back(r); });
  // The room may be null for a message that belongs to no room, so its name is read only after a
  // check.
  SFS::PublicMessageReceived.Subscribe([&](const std::string& sender, const std::string& text, const RoomPtr& r) {
    messages.push_back(sender + ":" + text + "@" + (r ? r->name : "none"));
  });
  SFS::UserVariableUpdated.Subscribe(
      [&](const UserPtr& u, const std::vector<std::string>& names) { variableChanges.emplace_back(u->name, names); });

  // This entry and the change to spectator below each raise one room update, which gives the two
  // entries expected in updates.
  peer.Send(pr::UserEnteredRoom{room->id, pr::RoomMember{pr::UserInfo{4, "mei", {}}, false}});
  peer.Send(pr::PlayerToSpectator{room->id, 4});
  peer.Send(pr::PublicMessageNotice{room->id, 3, "hello", {}});
  // Sent before ravi's change on purpose: if the own change raised the event too, variableChanges
  // would hold two entries.
  peer.Send(pr::UserVariablesUpdate{peer.ownUserId, {pr::UserVariable{"color", std::string("RED")}}});
  peer.Send(pr::UserVariablesUpdate{3, {pr::UserVariable{"Token", 2}, pr::UserVariable{"user", std::string("ravi")}}});
  PeerBarrier();

  EXPECT_EQ(updates, (std::vector<RoomPtr>{room, room}));
  ASSERT_GE(messages.size(), 1u);
  EXPECT_EQ(messages[0], "ravi:hello@table-1");
  ASSERT_EQ(variableChanges.size(), 1u);  // the own user's change raises nothing
  EXPECT_EQ(variableChanges[0].first, "ravi");
  EXPECT_EQ(variableChanges[0].second, (std::vector<std::string>{"Token", "user"}));
}

TEST_F(ConnectionManagerTest, MessagesAndVariablesLeaveAsOneRequestEach) {
  LogIn();
  RoomPtr room = Join("table-1");
  SFS::SendNewPublicMessage("hi");
  SFS::SendNewPublicMessage("to the room", room);
  // Without a value there is nothing to send. The single SetUserVariables request found below
  // comes from the next call and carries both of its variables together.
  SFS::UpdateUserVariable(std::nullopt);
  SFS::UpdateUserVariable(std::vector<pr::UserVariable>{{"color", std::string("BLUE")}, {"profile", 3}});
  ClientBarrier();

  auto messages = peer.ReceivedOf<pr::PublicMessage>();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "hi");
  // A message sent without a room goes out with kNoRoom even though table-1 is the current room.
  // Extension requests behave differently and fall back to the current room.
  EXPECT_EQ(messages[0].room, pr::kNoRoom);
  EXPECT_EQ(messages[1].text, "to the room");
  EXPECT_EQ(messages[1].room, room->id);
  EXPECT_TRUE(messages[1].params.Empty());
  auto variables = peer.ReceivedOf<pr::SetUserVariables>();
  ASSERT_EQ(variables.size(), 1u);
  EXPECT_EQ(variables[0].user, peer.ownUserId);
  EXPECT_EQ(variables[0].variables.size(), 2u);
}

TEST_F(ConnectionManagerTest, SpectatorToPlayerAnswersOnlyForTheOwnUser) {
  peer.roomOccupants["table-1"] = {pr::UserInfo{3, "ravi", {}}};
  LogIn();
  RoomPtr room = Join("table-1");
  int successes = 0, failures = 0;
  SFS::SwitchSpectatorToPlayer([&] { ++successes; }, [&] { ++failures; });
  peer.Send(pr::SpectatorToPlayerOk{room->id, 3});  // another member's switch
  // Nothing should happen here, so the barrier is needed to know that the notice for member 3 was
  // handled and ignored.
  PeerBarrier();
  EXPECT_EQ(successes, 0);
  peer.Send(pr::SpectatorToPlayerOk{room->id, peer.ownUserId});
  PeerBarrier();
  EXPECT_EQ(successes, 1);
  // The two callbacks form a pair that is used once: either outcome empties the other, so a later
  // answer cannot call a callback of a finished request. The second half checks the reverse
  // direction.
  EXPECT_FALSE(SFS::OnSpectatorToPlayerFailure);  // emptied by the success

  SFS::SwitchSpectatorToPlayer([&] { ++successes; }, [&] { ++failures; });
  peer.Send(pr::SpectatorToPlayerError{pr::ErrorCode::kInvalidRequest, "already a player"});
  PeerBarrier();
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(SFS::OnSpectatorToPlayerSuccess);
  EXPECT_EQ(peer.ReceivedOf<pr::SpectatorToPlayer>().size(), 2u);
}

TEST_F(ConnectionManagerTest, DisconnectCallsBackAndIsAlsoReportedAsALoss) {
  LogIn();
  std::vector<std::string> reasons;
  SFS::ConnectionToServerLost.Subscribe([&](const std::string& r) { reasons.push_back(r); });
  bool done = false;
  SFS::Disconnect([&] { done = true; });
  // Both flags fall inside Disconnect, while the callback and the loss event wait for later
  // frames. Code that runs in between already sees the client as disconnected.
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::userLoggedIn());
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(reasons, (std::vector<std::string>{"manual"}));

  bool again = false;
  SFS::Disconnect([&] { again = true; });
  EXPECT_TRUE(again);  // nothing to do
}

TEST_F(ConnectionManagerTest, ServerDropClearsBothFlagsAndRaisesTheLoss) {
  LogIn();
  std::string reason;
  SFS::ConnectionToServerLost.Subscribe([&](const std::string& r) { reason = r; });
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return !reason.empty(); }));
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::userLoggedIn());
  EXPECT_TRUE(SFS::hasClient());  // kept: only a failed connection attempt discards the client
}

TEST_F(ConnectionManagerTest, LogoutOutcomesByState) {
  bool done = false;
  SFS::Logout([&] { done = true; });  // not connected
  EXPECT_TRUE(done);

  LogIn("", "TavloLudoZone");
  done = false;
  SFS::Logout([&] { done = true; });
  // With a user logged in the logout needs the server's answer, so the callback must not have run
  // yet. The other two calls in this test answer at once.
  EXPECT_FALSE(done);
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_FALSE(SFS::userLoggedIn());
  EXPECT_EQ(SFS::lastUserName(), "");

  done = false;
  SFS::Logout([&] { done = true; });  // connected, not logged in
  EXPECT_TRUE(done);
  ClientBarrier();
  // Of the three calls only the one made while logged in reached the peer.
  EXPECT_EQ(peer.ReceivedOf<pr::Logout>().size(), 1u);
}

TEST_F(ConnectionManagerTest, DestroyedObjectKeepsTheConnectionAndNotificationsResumeWithTheNextRequest) {
  LogIn();
  std::vector<std::string> commands;
  SFS::ExtensionResponseReceived.Subscribe(
      [&](const std::string& c, const pr::ParamObject&, const RoomPtr&) { commands.push_back(c); });

  Find(SFS::kObjectName)->Destroy();
  // The frame carries out the destruction; SFSObj() is read after it.
  Frame(0);
  EXPECT_EQ(SFS::SFSObj(), nullptr);
  peer.Send(pr::ExtensionResponse{"Pushed", pr::kNoRoom, {}});
  // PumpUntil needs a condition that comes true, and here nothing may happen. A fixed number of
  // frames gives the response ample time to arrive instead.
  for (int i = 0; i < 50; ++i) {
    peer.Poll();
    Frame(0);
  }
  EXPECT_TRUE(commands.empty());  // nothing pumps the queue
  EXPECT_TRUE(SFS::connected());

  // Any request brings the object back and wires its listeners. The response pushed earlier was
  // queued, not lost, and is delivered once frames pump again, over the same connection.
  SFS::SendExtensionRequest("ping", {});
  ASSERT_NE(SFS::SFSObj(), nullptr);
  EXPECT_TRUE(SFS::SFSObj()->listenersAssigned());
  ASSERT_TRUE(PumpUntil([&] { return !commands.empty(); }));
  EXPECT_EQ(commands[0], "Pushed");
  EXPECT_EQ(peer.connectionsAccepted(), 1);
}

TEST_F(ConnectionManagerTest, AConnectedClientSendsAKeepAliveEveryTwentySecondsOfRealTime) {
  bool connected = false;
  SFS::Connect([&] { connected = true; });
  ASSERT_TRUE(PumpUntil([&] { return connected; }));
  // Just short of the interval: 19.9 s gives no keep-alive, and the 0.2 s below brings the clock
  // to 20.1 s and the count to one.
  AdvanceRealTime(19.9);
  Frame(0);
  ClientBarrier();
  EXPECT_EQ(peer.keepAlives(), 0);
  AdvanceRealTime(0.2);
  Frame(0);
  ClientBarrier();
  EXPECT_EQ(peer.keepAlives(), 1);
  // The clock now stands 40.2 s after the start, past the second interval, so the count rises by
  // exactly one.
  AdvanceRealTime(20.1);
  Frame(0);
  ClientBarrier();
  EXPECT_EQ(peer.keepAlives(), 2);
}

TEST_F(ConnectionManagerTest, TheSceneObjectSurvivesSceneLoads) {
  Engine::RegisterScene("NetTestEmpty", [](Node&) {});
  SFS::Connect();
  SFS* component = SFS::SFSObj();
  ASSERT_NE(component, nullptr);
  engine().LoadScene("NetTestEmpty");
  Frame(0);
  // Comparing the pointers shows that the component itself survived the load and was not replaced
  // by a new one.
  EXPECT_EQ(SFS::SFSObj(), component);
  EXPECT_EQ(Find(SFS::kObjectName), component->node());
}

}  // namespace
}  // namespace ludo
