// The real SFS on the engine's frame loop against the real ludo-server: identity, zones, rooms, variables,
// messages, extension round trips, a server killed under the client and the reconnection once it is back.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "client/core/user_data.h"
#include "client/net/reconnection.h"
#include "client/net/sfs.h"
#include "client/platform/log.h"
#include "support/engine_fixture.h"
#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo {
namespace {

namespace pr = protocol;
using gameclient::EventKind;
using testing::ServerProcess;
using testing::TestClient;

// The answer of one extension call, or the failure text.
struct CallResult {
  // Set only when the success callback ran. That alone does not mean the request was granted:
  // callers also check the "status" value inside it.
  std::optional<pr::ParamObject> response;
  // The room handed over with the answer, so a test can check that a room-level call came back for
  // the room it was sent to.
  RoomPtr room;
  // Empty when an answer came, otherwise the failure text, or "no answer" when the wait ran out.
  std::string error;
};

// Runs the callback-based SFS as if it were blocking: a helper starts an operation, pumps frames
// until a callback has stored a result, and returns it. SFS is static, so its token, zone and room
// carry on from one step of a test to the next, while gtest builds a new fixture, and with it a
// new server, for each test.
class SfsIntegrationTest : public testing::EngineFixture {
 protected:
  // server_ is declared at the end of the class, but members are constructed before this body
  // runs, so its port can be read here.
  SfsIntegrationTest() { UseServer(server_); }

  // Changes the configuration SFS connects with. The tests that restart the server do not call it
  // again, which is why they bring the server back on the same port.
  void UseServer(const ServerProcess& server) { SFS::Configure(SFSConfig("Config 9", "127.0.0.1", server.port(), "")); }

  // Runs frames in step with the wall clock (both engine clocks advance by the time that really passed,
  // so keep-alives and time-outs behave as in the app) until `done` holds. The limit only stops a broken
  // run from hanging; a working server answers in milliseconds.
  bool PumpUntil(const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    auto last = Clock::now();
    while (Clock::now() < deadline) {
      // Gives the server process time to work and keeps the loop from spinning.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto now = Clock::now();
      Frame(std::chrono::duration<float>(now - last).count());
      last = now;
      // Checked after the frame, so at least one frame runs even if the condition already holds.
      if (done()) return true;
    }
    return false;
  }

  // "" on success, else the failure text.
  std::string Await(const std::function<void(SFS::Callback, FailureCallback)>& operation) {
    // Unset means no callback has run yet, which an empty string could not express because it
    // stands for success.
    std::optional<std::string> result;
    operation([&] { result = ""; }, [&](const std::string& e) { result = e; });
    // "no result" is not empty, so a wait that ran out fails the callers' comparison with "" like
    // any other error.
    if (!PumpUntil([&] { return result.has_value(); })) return "no result";
    return *result;
  }
  // An empty name and password log in as a guest; a member logs in with the text from
  // SFS::ZonePassword instead of the account password.
  std::string Login(const std::string& name, const std::string& password, const std::string& zone = "TavloLudoZone") {
    return Await([&](auto ok, auto fail) { SFS::Login(name, password, zone, ok, fail); });
  }
  std::string Logout() {
    return Await([](auto ok, auto fail) { SFS::Logout(ok, fail); });
  }
  // Returns null when the join is refused or the wait runs out; `error` then holds the refusal's
  // text, or stays empty if no answer came.
  RoomPtr JoinRoom(const std::string& name, std::string* error = nullptr) {
    RoomPtr joined;
    std::string failure;
    SFS::JoinRoom(
        name, [&](const RoomPtr& r) { joined = r; }, [&](const std::string& e) { failure = e; });
    PumpUntil([&] { return joined || !failure.empty(); });
    if (error) *error = failure;
    return joined;
  }
  // Without a room the call goes to the zone's extension. Either callback ends the wait, so the
  // caller has to look at `response` before using it.
  CallResult Call(const std::string& command, const pr::ParamObject& params, const RoomPtr& room = nullptr) {
    CallResult result;
    bool done = false;
    SFS::CallExtension(
        command, params, room,
        [&](const pr::ParamObject& response, const RoomPtr& r) {
          result.response = response;
          result.room = r;
          done = true;
        },
        [&](const std::string& e) {
          result.error = e;
          done = true;
        });
    if (!PumpUntil([&] { return done; })) result.error = "no answer";
    return result;
  }

  // The login screen's road: a guest zone login, "SignUp", the one-time password from the outbox,
  // "VerifyOtp" (which returns the session token), then the zone login under the member's name.
  void BecomeMember(const std::string& name, const std::string& password) {
    // Sign-up is itself an extension call and needs a zone login, which a guest can have before
    // any account exists.
    ASSERT_EQ(Login("", ""), "");
    ASSERT_EQ(SFS::loggedInUsername().rfind("guest#", 0), 0u) << SFS::loggedInUsername();
    const CallResult signUp = Call("SignUp", testing::SignUpParams(name, password));
    // The pointer-like test comes first because the response must not be read when the call
    // failed.
    ASSERT_TRUE(signUp.response && signUp.response->GetBool("status")) << signUp.error;
    const auto otp = server_.LatestOtp(name);
    ASSERT_TRUE(otp);
    pr::ParamObject verify;
    verify.PutUtfString("username", name);
    verify.PutUtfString("otp", *otp);
    const CallResult verified = Call("VerifyOtp", verify);
    ASSERT_TRUE(verified.response && verified.response->GetBool("status")) << verified.error;
    // The token has to be kept before the member's zone login below, which is refused without it.
    SFS::sessionToken(verified.response->GetUtfString("sessionToken"));
    ASSERT_TRUE(SFS::hasSessionToken());
    UserData::username = name;
    // Ends the guest's login but keeps the connection, so the member can log in on it under the
    // new name.
    ASSERT_EQ(Logout(), "");
    ASSERT_EQ(Login(name, SFS::ZonePassword(name)), "");
    ASSERT_EQ(SFS::loggedInUsername(), name);
  }

  // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
  // function that returns one. If creation fails, the join is still tried and a null room reaches
  // the caller.
  RoomPtr CreateAndJoinRoom(const std::string& name) {
    pr::ParamObject create;
    create.PutUtfString("name", name);
    const CallResult created = Call("BenchRoom", create);
    EXPECT_TRUE(created.response && created.response->GetBool("status")) << created.error;
    return JoinRoom(name);
  }

  // A second member on its own connection, in `room`.
  void SecondMemberJoins(TestClient& other, const std::string& name, const std::string& room) {
    ASSERT_TRUE(other.Connect(server_.port()));
    ASSERT_EQ(other.Login("", "").kind, EventKind::kLogin);
    testing::SignUpAndRelogin(other, server_, name, name + "-password");
    other->JoinRoom(room);
    // Confirms the join on the second member's side only; the first client learns of it in later
    // frames, so tests still have to pump for that.
    ASSERT_TRUE(other.WaitFor(EventKind::kRoomJoin));
  }

  // Lives as long as the test. Its directory is still used after Kill, when a second process opens
  // the same database.
  ServerProcess server_;
};

TEST_F(SfsIntegrationTest, TheLoginRoadFromGuestToMemberKeepsEverySecretOutOfTheLog) {
  // Turned on before the first call: without the logged traffic, the search for secrets below
  // would pass on a log that holds nothing.
  SFS::diagnostics(true);
  LogCapture log;
  ASSERT_EQ(Await([](auto ok, auto fail) { SFS::Connect(ok, fail); }), "");
  EXPECT_TRUE(SFS::connected());
  BecomeMember("asha", "asha-password-1");
  EXPECT_EQ(SFS::currentZone(), "TavloLudoZone");
  EXPECT_EQ(SFS::lastUserName(), "asha");

  // These three lines prove that the calls were logged and their secret values masked. The part
  // after the dash is empty because the call has no room.
  EXPECT_TRUE(log.Contains("Ext Request Sent: SignUp [TavloLudoZone-]"));
  EXPECT_TRUE(log.Contains("[utf_string] password: ***"));
  EXPECT_TRUE(log.Contains("[utf_string] sessionToken: ***"));
  // The fallback must not be empty: find("") matches at position 0, so every line would count as
  // containing the password.
  const std::string otp = server_.LatestOtp("asha").value_or("no otp");
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.find("asha-password-1"), std::string::npos) << line;
    EXPECT_EQ(line.find(otp), std::string::npos) << line;
  }
}

TEST_F(SfsIntegrationTest, PasswordLoginGivesATokenAndAMemberZoneLoginIsRefusedWithoutIt) {
  BecomeMember("ravi", "ravi-password-1");
  // Disconnect reports success only, so the failure callback goes unused.
  ASSERT_EQ(Await([](auto ok, auto) { SFS::Disconnect(ok); }), "");
  // The token is static and would otherwise survive the disconnect, and the refusal checked below
  // needs a client without one.
  SFS::sessionToken("");

  ASSERT_EQ(Login("", ""), "");  // connects again first
  pr::ParamObject login;
  login.PutUtfString("username", "ravi");
  login.PutUtfString("password", "ravi-password-1");
  login.PutUtfString("version", "1.0");
  const CallResult answer = Call("Login", login);
  ASSERT_TRUE(answer.response && answer.response->GetBool("status")) << answer.error;
  // Held in a local variable and not given to SFS yet, so the next login is tried without it.
  const std::string token = answer.response->GetUtfString("sessionToken");
  ASSERT_FALSE(token.empty());
  ASSERT_EQ(Logout(), "");

  const std::string refused = Login("ravi", SFS::ZonePassword("ravi"));  // no token kept yet
  EXPECT_NE(refused, "");
  EXPECT_FALSE(SFS::userLoggedIn());
  // A refused login costs the identity, not the connection, so the next attempt needs no new
  // connect.
  EXPECT_TRUE(SFS::connected());

  SFS::sessionToken(token);
  // The same call as the refused one; the token now kept is the only difference.
  EXPECT_EQ(Login("ravi", SFS::ZonePassword("ravi")), "");
  EXPECT_EQ(SFS::loggedInUsername(), "ravi");
}

TEST_F(SfsIntegrationTest, ZoneSwitchKeepsTheMember) {
  BecomeMember("mei", "mei-password-1");
  // The member gives no name or password here; SFS has to log in to the other zone by itself under
  // the same name.
  ASSERT_EQ(Await([](auto ok, auto fail) { SFS::SwitchZone("BasicExamples", ok, fail); }), "");
  EXPECT_EQ(SFS::currentZone(), "BasicExamples");
  EXPECT_EQ(SFS::lastZoneName(), "BasicExamples");
  EXPECT_EQ(SFS::loggedInUsername(), "mei");
  ASSERT_EQ(Await([](auto ok, auto fail) { SFS::SwitchZone("TavloLudoZone", ok, fail); }), "");
  EXPECT_EQ(SFS::currentZone(), "TavloLudoZone");
}

TEST_F(SfsIntegrationTest, RoomMembersShareVariablesMessagesAndRoomLevelCalls) {
  BecomeMember("asha", "asha-password-1");
  RoomPtr room = CreateAndJoinRoom("T1");
  ASSERT_TRUE(room);
  EXPECT_EQ(SFS::currentRoom(), room);
  EXPECT_EQ(SFS::lastRoomName(), "T1");

  // Counts only updates for this room: the comparison yields 1 or 0, which is added.
  int roomUpdates = 0;
  std::vector<std::string> variableChanges, messages;
  // Subscribed before the second member joins, so that the update caused by the join cannot be
  // missed.
  SFS::RoomPlayersUpdated.Subscribe([&](const RoomPtr& r) { roomUpdates += r == room; });
  SFS::UserVariableUpdated.Subscribe([&](const UserPtr& u, const std::vector<std::string>& names) {
    for (const auto& n : names) variableChanges.push_back(u->name + "." + n);
  });
  SFS::PublicMessageReceived.Subscribe([&](const std::string& sender, const std::string& text, const RoomPtr& r) {
    if (r == room) messages.push_back(sender + ": " + text);
  });

  TestClient bob;
  SecondMemberJoins(bob, "bob", "T1");
  ASSERT_TRUE(PumpUntil([&] { return roomUpdates >= 1; }));
  EXPECT_EQ(room->members.size(), 2u);
  EXPECT_EQ(SFS::user()->name, "asha");

  // Two variables in one call must arrive as one event that names both in the order given.
  SFS::UpdateUserVariable(std::vector<pr::UserVariable>{{"color", std::string("RED")}, {"nickname", std::string("A")}});
  auto seen = bob.WaitFor(EventKind::kUserVariablesUpdate);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->user->name, "asha");
  EXPECT_EQ(seen->changed_variables, (std::vector<std::string>{"color", "nickname"}));

  bob->SetUserVariables({{"Token", pr::Value(std::int32_t{3})}});
  ASSERT_TRUE(PumpUntil([&] {
    // PumpUntil drives only the SFS client. The second client shares this thread, so its events
    // have to be processed inside the condition.
    bob->ProcessEvents();
    return !variableChanges.empty();
  }));
  EXPECT_EQ(variableChanges, (std::vector<std::string>{"bob.Token"}));  // the own change above raised nothing

  bob->SendPublicMessage("hello asha", {}, bob->LastJoinedRoom()->id);
  ASSERT_TRUE(PumpUntil([&] {
    bob->ProcessEvents();  // bob's client writes what the socket did not take at once only when pumped
    return !messages.empty();
  }));
  EXPECT_EQ(messages[0], "bob: hello asha");
  SFS::SendNewPublicMessage("hello bob", room);
  // The predicate passes over other public messages, so the check below looks at the sender of
  // this one.
  auto heard = bob.WaitFor(EventKind::kPublicMessage, [](const gameclient::Event& e) { return e.text == "hello bob"; });
  ASSERT_TRUE(heard);
  EXPECT_EQ(heard->user->name, "asha");

  pr::ParamObject echo;
  echo.PutInt("seq", 1);
  echo.PutUtfString("payload", "x");
  const CallResult answer = Call("echo", echo, room);
  ASSERT_TRUE(answer.response) << answer.error;
  // The whole object is compared, so both the types and the values of "seq" and "payload" must
  // survive the trip there and back.
  EXPECT_EQ(*answer.response, echo);
  EXPECT_EQ(answer.room, room);

  bool left = false;
  SFS::LeaveRoom(room, [&] { left = true; });
  ASSERT_TRUE(PumpUntil([&] { return left; }));
  EXPECT_EQ(SFS::currentRoom(), nullptr);
  // The leave has to reach the others in the room too, not just clear the leaver's own state.
  auto exit = bob.WaitFor(EventKind::kUserExitRoom);
  ASSERT_TRUE(exit);
  EXPECT_EQ(exit->user->name, "asha");
}

TEST_F(SfsIntegrationTest, AServerKilledUnderTheClientIsReportedAndTheRecipeGetsBackOnceItReturns) {
  BecomeMember("asha", "asha-password-1");
  ZoneManager::gameRoom = "T1";
  ASSERT_TRUE(CreateAndJoinRoom("T1"));
  std::vector<std::string> losses;
  // Subscribed before the kill, since the loss is reported during the frames that follow it.
  SFS::ConnectionToServerLost.Subscribe([&](const std::string& reason) { losses.push_back(reason); });

  // Read while the process is alive, because the restarted server has to listen on the same port.
  const std::uint16_t port = server_.port();
  server_.Kill();
  ASSERT_TRUE(PumpUntil([&] { return !losses.empty(); }));
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::userLoggedIn());
  // Losing the connection clears the login and the room together, so no stale room is left to send
  // to.
  EXPECT_EQ(SFS::currentRoom(), nullptr);

  // While the server is down the recipe fails at the connection and reports it.
  std::optional<ReconnectOutcome> down;
  // Start only sets the routine going; it advances with the frames PumpUntil runs and hands over
  // its outcome at the end.
  Routines::Start(this, "reconnect", ReconnectRoutine(true, [&](const ReconnectOutcome& o) { down = o; }));
  ASSERT_TRUE(PumpUntil([&] { return down.has_value(); }));
  // The step shows how far the recipe got: it must stop at the connection and not go on to log in
  // or join.
  EXPECT_EQ(down->failedStep, ReconnectOutcome::Step::Connect);
  EXPECT_FALSE(down->error.empty());

  // The same deployment comes back: same port, same database (so the session token is still good).
  ServerProcess restarted({"--port", std::to_string(port), "--db", server_.dir() + "/ludo.db"});
  // The client's configuration still holds the old port, so any other port would leave the recipe
  // with nothing to reach.
  ASSERT_EQ(restarted.port(), port);
  TestClient host;  // someone opens the match room again
  ASSERT_TRUE(host.Connect(port));
  ASSERT_EQ(host.Login("", "").kind, EventKind::kLogin);
  ASSERT_TRUE(host.Call("BenchMember"));  // guests may not make rooms
  pr::ParamObject create;
  create.PutUtfString("name", "T1");
  // The room has to exist before the recipe runs, because the recipe joins it and does not create
  // it.
  ASSERT_TRUE(host.Call("BenchRoom", create));

  std::optional<ReconnectOutcome> back;
  Routines::Start(this, "reconnect", ReconnectRoutine(true, [&](const ReconnectOutcome& o) { back = o; }));
  ASSERT_TRUE(PumpUntil([&] { return back.has_value(); }));
  ASSERT_TRUE(back->ok()) << back->error;
  ASSERT_TRUE(back->room);
  EXPECT_EQ(back->room->name, "T1");
  // No sign-up or password login was repeated: the token kept from before the kill was enough for
  // the restarted server.
  EXPECT_EQ(SFS::loggedInUsername(), "asha");
  EXPECT_EQ(SFS::currentRoom(), back->room);
}

TEST_F(SfsIntegrationTest, ReconnectRestoresTheSwitchedZoneAndTheRoom) {
  BecomeMember("asha", "asha-password-1");
  // Done before the room is made, so that C1 belongs to the switched zone and not to the one the
  // member first logged in to.
  ASSERT_EQ(Await([](auto ok, auto fail) { SFS::SwitchZone("BasicExamples", ok, fail); }), "");
  ASSERT_TRUE(CreateAndJoinRoom("C1"));
  const std::uint16_t port = server_.port();
  server_.Kill();
  ASSERT_TRUE(PumpUntil([] { return !SFS::connected(); }));

  ServerProcess restarted({"--port", std::to_string(port), "--db", server_.dir() + "/ludo.db"});
  TestClient host;
  ASSERT_TRUE(host.Connect(port));
  // The host logs in to the same zone, since a C1 opened in another zone would not be the room the
  // client left.
  ASSERT_EQ(host.Login("", "", "BasicExamples").kind, EventKind::kLogin);
  ASSERT_TRUE(host.Call("BenchMember"));  // guests may not make rooms
  pr::ParamObject create;
  create.PutUtfString("name", "C1");
  ASSERT_TRUE(host.Call("BenchRoom", create));

  // Takes no zone or room, so both must come from what SFS remembered before the loss. Going back
  // to the first zone would fail the checks below.
  EXPECT_EQ(Await([](auto ok, auto fail) { SFS::Reconnect(ok, fail); }), "");
  EXPECT_EQ(SFS::currentZone(), "BasicExamples");
  ASSERT_TRUE(SFS::currentRoom());
  EXPECT_EQ(SFS::currentRoom()->name, "C1");
}

}  // namespace
}  // namespace ludo
