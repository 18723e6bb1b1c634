// The connection development tools: typed parameter lists, test requests, injected responses, manual controls.
#include <gtest/gtest.h>

#include "client/net/dev/dummy_sfs_response.h"
#include "client/net/dev/mono_extension_request.h"
#include "client/net/dev/mono_sfs_connection.h"
#include "client/net/dev/mono_sfs_room.h"
#include "client/net/sfs.h"
#include "net_fixture.h"

namespace ludo {
namespace {

namespace pr = protocol;
using testing::NetFixture;

// Runs the development components as a person at the controls would: it sets their public fields,
// fires them, and checks what reaches the peer or the subscribers. Requests and connection
// controls go through the static SFS client, so they depend on its login and current room. An
// injected response goes straight to the subscribers without the server.
class DevToolsTest : public NetFixture {
 protected:
  // Puts the component on a node of its own. The engine's node owns it, so the returned pointer is
  // not to be deleted.
  template <class T>
  T* Tool() {
    return engine().CreateNode("tools")->AddComponent<T>();
  }
};

TEST_F(DevToolsTest, ObjectsAreBuiltListByListAndALaterKeyWins) {
  auto* response = Tool<DummySFSResponse>();
  response->strings = {{"Count", "five"}, {"name", "asha"}};
  response->ints = {{"Count", 5}};
  response->bools = {{"status", true}};
  response->boolArrays = {{"flags", {true, false}}};
  response->doubleArrays = {{"fees", {1.5}}};
  // Bools are added first, then ints, strings and the arrays. The string "five" replaces the int 5
  // under Count, but the key keeps the place the int gave it, before name.
  const pr::ParamObject& o = response->obj();
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"status", "Count", "name", "flags", "fees"}));
  EXPECT_EQ(o.TypeOfKey("Count"), pr::ValueType::kUtfString);  // strings come after ints
  EXPECT_EQ(o.GetUtfString("Count"), "five");
  EXPECT_EQ(o.TypeOfKey("flags"), pr::ValueType::kBoolArray);

  response->strings.clear();
  EXPECT_EQ(response->obj().GetInt("Count"), 5);  // a new object on every read
}

TEST_F(DevToolsTest, ARequestIsRefusedBeforeLoginAndOtherwiseSentWithItsParametersForTheCurrentRoom) {
  auto* request = Tool<MonoExtensionRequest>();
  request->key = "GetRewards";
  request->Fire();  // no user logged in: nothing leaves
  LogIn();
  RoomPtr room = Join("table-1");
  request->Fire();
  request->key = "Support";
  request->stringArrays = {{"lines", {"a", "b"}}};
  request->Fire();
  ClientBarrier();
  auto sent = peer.ReceivedOf<pr::ExtensionRequest>();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].command, "GetRewards");
  EXPECT_TRUE(sent[0].params.Empty());
  // Fire is given no room; the request takes the client's current one, here table-1.
  EXPECT_EQ(sent[0].room, room->id);
  EXPECT_EQ(sent[1].params.GetUtfStringArray("lines"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(SFS::pendingExtensionRequests().empty());
}

TEST_F(DevToolsTest, AnInjectedResponseReachesSubscribersWithItsRoom) {
  LogIn();
  RoomPtr room = Join("table-1");
  auto* response = Tool<DummySFSResponse>();
  response->key = "WaitCounter";
  response->ints = {{"Count", 5}};
  response->room = room;
  int count = 0;
  RoomPtr seenRoom;
  SFS::ExtensionResponseReceived.Subscribe([&](const std::string& c, const pr::ParamObject& o, const RoomPtr& r) {
    if (c == "WaitCounter") count = o.GetInt("Count");
    seenRoom = r;
  });
  // Delivery happens inside Fire, so count and seenRoom can be read without running a frame.
  response->Fire();
  EXPECT_EQ(count, 5);
  EXPECT_EQ(seenRoom, room);
}

TEST_F(DevToolsTest, ConnectionButtonsDriveTheManagerAndQuitLeavesLogsOutAndDisconnects) {
  auto* controls = Tool<MonoSFSConnection>();
  controls->zone = "TavloLudoZone";
  controls->Login();
  ASSERT_TRUE(PumpUntil([&] { return controls->connected; }));
  auto* room = Tool<MonoSFSRoom>();
  room->roomName = "table-1";
  room->JoinRoom();
  ASSERT_TRUE(PumpUntil([&] { return room->room != nullptr; }));

  controls->zone = "BasicExamples";
  controls->Switch();
  ASSERT_TRUE(PumpUntil([] { return SFS::currentZone() == "BasicExamples"; }));
  // The room is joined again in the new zone, so that the quit below has a room to leave as well
  // as a login to end.
  room->JoinRoom();
  ASSERT_TRUE(PumpUntil([] { return SFS::currentRoom() != nullptr; }));

  controls->OnApplicationQuit();
  // Waits for the peer to see the connection close. The leave and the logout were sent before
  // that, so the counts below are final.
  ASSERT_TRUE(PumpUntil([&] { return !peer.clientConnected(); }));
  // This single request is the quit's; the zone switch sent no leave of its own.
  EXPECT_EQ(peer.ReceivedOf<pr::LeaveRoom>().size(), 1u);
  EXPECT_EQ(peer.ReceivedOf<pr::Logout>().size(), 2u);  // the zone switch's and the quit's
  EXPECT_FALSE(SFS::connected());
}

TEST_F(DevToolsTest, QuitAfterAFailedConnectionAndLeaveBeforeJoinSendNothing) {
  SFS::Configure(SFSConfig("test", "127.0.0.1", ClosedPort(), ""));
  auto* controls = Tool<MonoSFSConnection>();
  controls->Connect();
  ASSERT_TRUE(PumpUntil([] { return !SFS::hasClient(); }));  // the refused attempt discards the client
  controls->OnApplicationQuit();
  EXPECT_FALSE(SFS::hasClient());  // nothing was even prepared to send

  SFS::Configure(SFSConfig("test", "127.0.0.1", peer.port(), ""));
  controls->Connect();
  ASSERT_TRUE(PumpUntil([&] { return controls->connected; }));
  // Clearing after the connection is up leaves an empty record, so one entry at the end proves
  // that LeaveRoom without a room sent nothing.
  peer.ClearReceived();  // the handshake
  Tool<MonoSFSRoom>()->LeaveRoom();
  ClientBarrier();
  EXPECT_EQ(peer.received().size(), 1u);  // the barrier only
}

}  // namespace
}  // namespace ludo
