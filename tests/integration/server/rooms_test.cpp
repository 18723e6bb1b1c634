// Two members in a room: joining and leaving, user variables, public messages, extension round trips, spectators.
#include <gtest/gtest.h>

#include "tests/integration/server/support/server_process.h"
#include "tests/integration/server/support/test_client.h"

namespace ludo::testing {
namespace {

using gameclient::Event;
using gameclient::EventKind;

// Starts a fresh server for each test and checks what two members see of each other in room T1.
// The setup logs both clients in with empty credentials, turns them into alice and bob, and has
// alice create the room, so a test still has to join it. Tests send through a client's arrow
// operator, then wait for an event kind. These waits also set the order: a client's view of a room
// or user is read after the event that changes it.
class RoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.port(), 0);
    for (auto* c : {&alice_, &bob_}) {
      ASSERT_TRUE(c->Connect(server_.port()));
      ASSERT_EQ(c->Login("", "").kind, EventKind::kLogin);
    }
    SignUpAndRelogin(alice_, server_, "alice", "alice-password");
    SignUpAndRelogin(bob_, server_, "bob", "bob-password");
    protocol::ParamObject create;
    create.PutUtfString("name", "T1");
    auto created = alice_.Call("BenchRoom", create);
    ASSERT_TRUE(created && created->params.GetBool("status"));
  }

  // Returns null when no join event comes, a refused join included, so callers assert the result
  // before they use the room or go on.
  std::shared_ptr<gameclient::Room> Join(TestClient& c, const std::string& room, bool spectator = false) {
    c->JoinRoom(room, "", protocol::kNoRoom, spectator);
    auto joined = c.WaitFor(EventKind::kRoomJoin);
    return joined ? joined->room : nullptr;
  }

  // Declared before the clients, so it is destroyed after them: members are destroyed in reverse
  // order, and both clients are gone before the server is.
  ServerProcess server_;
  TestClient alice_, bob_;
};

TEST_F(RoomsTest, JoinAndLeaveAreSeenByBothMembers) {
  auto room = Join(alice_, "T1");
  ASSERT_TRUE(room);
  EXPECT_EQ(room->name, "T1");
  EXPECT_EQ(alice_->LastJoinedRoom(), room);
  auto bob_room = Join(bob_, "T1");
  ASSERT_TRUE(bob_room);
  ASSERT_EQ(bob_room->members.size(), 2u);
  EXPECT_TRUE(bob_room->FindUserByName("alice"));
  // Alice's room object is the one she got from her own join; waiting for bob's entry first keeps
  // the count below from being read while it is still 1.
  auto entered = alice_.WaitFor(EventKind::kUserEnterRoom);
  ASSERT_TRUE(entered);
  EXPECT_EQ(entered->user->name, "bob");
  EXPECT_EQ(room->members.size(), 2u);

  // A second join of the same room is refused with the room's name as the second word.
  bob_->JoinRoom("T1");
  auto again = bob_.WaitFor(EventKind::kRoomJoinError);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text, "Room T1 already joined");
  bob_->JoinRoom("nowhere");
  EXPECT_EQ(bob_.WaitFor(EventKind::kRoomJoinError)->code, protocol::ErrorCode::kRoomNotFound);

  bob_->LeaveRoom(bob_room->id);
  auto own_exit = bob_.WaitFor(EventKind::kUserExitRoom);
  ASSERT_TRUE(own_exit);
  EXPECT_EQ(own_exit->user, bob_->MySelf());
  EXPECT_TRUE(bob_->JoinedRooms().empty());
  auto seen_exit = alice_.WaitFor(EventKind::kUserExitRoom);
  ASSERT_TRUE(seen_exit);
  EXPECT_EQ(seen_exit->user->name, "bob");
  EXPECT_EQ(room->members.size(), 1u);
}

TEST_F(RoomsTest, UserVariablesReachTheOtherMember) {
  ASSERT_TRUE(Join(alice_, "T1"));
  ASSERT_TRUE(Join(bob_, "T1"));
  alice_->SetUserVariables(
      {{"color", protocol::Value(std::string("red"))}, {"count", protocol::Value(std::int32_t{5})}});
  auto update = bob_.WaitFor(EventKind::kUserVariablesUpdate);
  ASSERT_TRUE(update);
  ASSERT_TRUE(update->user);
  EXPECT_EQ(update->user->name, "alice");
  EXPECT_EQ(update->changed_variables, (std::vector<std::string>{"color", "count"}));
  const auto* color = update->user->GetVariable("color");
  ASSERT_TRUE(color);
  EXPECT_EQ(std::get<std::string>(*color), "red");
  // The sender is told too, and the event points to the client's own user object.
  auto own = alice_.WaitFor(EventKind::kUserVariablesUpdate);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->user, alice_->MySelf());
}

TEST_F(RoomsTest, UserVariablesAreCappedPerUser) {
  std::vector<protocol::UserVariable> many;
  // v0 to v128 make 129 names, one more than fit; dropping v128 below leaves 128.
  for (int i = 0; i < 129; ++i)
    many.push_back({std::string("v").append(std::to_string(i)), protocol::Value(std::int32_t{i})});
  alice_->SetUserVariables(many);
  auto refused = alice_.WaitFor(EventKind::kError);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, protocol::ErrorCode::kInvalidRequest);
  many.pop_back();
  alice_->SetUserVariables(many);  // 128 fit
  auto update = alice_.WaitFor(EventKind::kUserVariablesUpdate);
  ASSERT_TRUE(update);
  EXPECT_EQ(update->changed_variables.size(), 128u);
}

TEST_F(RoomsTest, UserVariablesHaveAByteBudgetPerMember) {
  const auto text = [](std::size_t n) { return protocol::Value(std::string(n, 'x')); };
  alice_->SetUserVariables({{"a", text(10 * 1024)}});
  ASSERT_TRUE(alice_.WaitFor(EventKind::kUserVariablesUpdate));
  alice_->SetUserVariables({{"b", text(10 * 1024)}});  // 20 KiB held in all: over the 16 KiB budget
  auto refused = alice_.WaitFor(EventKind::kError);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, protocol::ErrorCode::kInvalidRequest);
  EXPECT_EQ(refused->text, "a user may hold at most 16384 bytes of variables");
  // Replacing the held value counts only the new one, and a name repeated in one request its last value.
  alice_->SetUserVariables({{"a", text(20 * 1024)}, {"a", text(4 * 1024)}, {"b", text(10 * 1024)}});
  // The sum that counts is 4096 + 10240 = 14336 bytes, under 16384. Adding the first "a" of 20480,
  // or the 10240 held from before, would go over it.
  auto update = alice_.WaitFor(EventKind::kUserVariablesUpdate);
  ASSERT_TRUE(update);
  // Three, not two: the list of changed names keeps the repeated "a" twice.
  EXPECT_EQ(update->changed_variables.size(), 3u);
}

TEST_F(RoomsTest, GuestsSetNoUserVariables) {
  auto guest = ConnectedGuest(server_.port());
  (*guest)->SetUserVariables({{"color", protocol::Value(std::string("red"))}});
  auto refused = guest->WaitFor(EventKind::kError);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, protocol::ErrorCode::kForbidden);
  // Absence can be shown just by waiting: no update may follow the refusal within 300 ms.
  EXPECT_FALSE(guest->Receives(EventKind::kUserVariablesUpdate, std::chrono::milliseconds(300)));
}

TEST_F(RoomsTest, PublicMessagesNameTheSenderTheServerKnows) {
  auto room = Join(alice_, "T1");
  ASSERT_TRUE(room);
  ASSERT_TRUE(Join(bob_, "T1"));
  protocol::ParamObject extra;
  extra.PutInt("emoji", 3);
  alice_->SendPublicMessage("hello", extra, room->id);
  // The sender gets its own message back as well, so both clients face the same checks.
  for (auto* c : {&bob_, &alice_}) {
    auto message = c->WaitFor(EventKind::kPublicMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, "hello");
    ASSERT_TRUE(message->user);
    EXPECT_EQ(message->user->name, "alice");
    EXPECT_EQ(message->params.GetInt("emoji"), 3);
    ASSERT_TRUE(message->room);
    EXPECT_EQ(message->room->name, "T1");
  }
}

TEST_F(RoomsTest, ExtensionRequestsRoundTripAtZoneAndRoomLevel) {
  auto room = Join(alice_, "T1");
  ASSERT_TRUE(room);
  protocol::ParamObject p;
  p.PutInt("seq", 7);
  p.PutUtfStringArray("names", {"a", "\xC3\xA9"});
  p.PutDoubleArray("d", {0.5});
  p.PutBoolArray("b", {true});
  auto zone_level = alice_.Call("echo", p);
  ASSERT_TRUE(zone_level);
  EXPECT_EQ(zone_level->params, p);
  // Without a room id the answer carries no room; with one, as below, it carries the object alice
  // got from her join.
  EXPECT_EQ(zone_level->room, nullptr);
  auto room_level = alice_.Call("echo", p, room->id);
  ASSERT_TRUE(room_level);
  EXPECT_EQ(room_level->room, room);
  // An unknown command is answered too, with the code in its parameters, so Call returns a
  // response here instead of nothing.
  auto unknown = alice_.Call("NoSuchCommand");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->params.GetInt("errorCode"), static_cast<int>(protocol::ErrorCode::kUnknownCommand));
}

TEST_F(RoomsTest, ASpectatorBecomesAPlayer) {
  ASSERT_TRUE(Join(alice_, "T1"));
  auto room = Join(bob_, "T1", /*spectator=*/true);
  ASSERT_TRUE(room);
  EXPECT_TRUE(room->IsSpectator(bob_->MySelf()->id));
  bob_->SpectatorToPlayer(room->id);
  ASSERT_TRUE(bob_.WaitFor(EventKind::kSpectatorToPlayer));
  // Bob's room object from the join is updated in place, so the same call that was true before now
  // gives false.
  EXPECT_FALSE(room->IsSpectator(bob_->MySelf()->id));
  auto seen = alice_.WaitFor(EventKind::kSpectatorToPlayer);
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->user->name, "bob");
  // Bob is a player by now, so a second request has nothing to convert and is answered with the
  // error event.
  bob_->SpectatorToPlayer(room->id);
  EXPECT_TRUE(bob_.WaitFor(EventKind::kSpectatorToPlayerError));
}

}  // namespace
}  // namespace ludo::testing
