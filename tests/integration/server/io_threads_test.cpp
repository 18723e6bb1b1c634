// A server on several io threads: connections dealt to different threads meet in one room, keep the order
// of their requests across the move to the room's thread, and leave cleanly when they vanish on the way.
#include <gtest/gtest.h>

#include "protocol/message_codec.h"
#include "tests/integration/server/support/raw_connection.h"
#include "tests/integration/server/support/server_process.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

// Connections are dealt to the io threads in turn, so consecutive ones land on different threads.
class IoThreadsTest : public ::testing::Test {
 protected:
  static constexpr int kThreads = 4;

  // A connected bench member (a member without an account, which may make and join rooms).
  std::unique_ptr<RawConnection> Member() {
    auto c = std::make_unique<RawConnection>(server_.port());
    EXPECT_TRUE(c->HandshakeAndGuestLogin());
    const auto member = c->Call("BenchMember", {});
    EXPECT_TRUE(member && member->GetBool("status"));
    return c;
  }
  // Makes the room on the connection's thread and joins it; returns the room id.
  static std::int32_t MakeRoom(RawConnection& c, const std::string& name) {
    pr::ParamObject create;
    create.PutUtfString("name", name);
    create.PutBool("join", true);
    const auto made = c.Call("BenchRoom", create);
    EXPECT_TRUE(made && made->GetBool("status"));
    EXPECT_TRUE(c.ReadUntil<pr::JoinRoomOk>());
    return made ? made->GetInt("roomId") : pr::kNoRoom;
  }
  static pr::ExtensionRequest Echo(std::int32_t room, std::int32_t seq) {
    pr::ParamObject params;
    params.PutInt("seq", seq);
    params.PutUtfString("payload", "payload-" + std::to_string(seq));
    return pr::ExtensionRequest{"echo", room, std::move(params)};
  }

  ServerProcess server_{{"--io-threads", std::to_string(kThreads)}};
};

TEST_F(IoThreadsTest, RequestsSentRightBehindAJoinAreAnsweredInOrderOnTheRoomsThread) {
  auto owner = Member();
  const std::int32_t room = MakeRoom(*owner, "T");
  std::vector<std::unique_ptr<RawConnection>> joiners;
  for (int i = 1; i < kThreads; ++i) joiners.push_back(Member());  // each on another io thread than the owner
  constexpr int kEchoes = 20;
  for (auto& j : joiners) {
    // The join and the requests behind it leave in one write, so the server reads them in one go.
    pr::Bytes burst;
    pr::AppendFrame(burst, pr::Message(pr::JoinRoom{"T", "", pr::kNoRoom, false}));
    for (int seq = 1; seq <= kEchoes; ++seq) pr::AppendFrame(burst, pr::Message(Echo(room, seq)));
    ASSERT_TRUE(j->Send(burst));
  }
  for (auto& j : joiners) {
    SCOPED_TRACE("joiner");
    ASSERT_TRUE(j->ReadUntil<pr::JoinRoomOk>());
    for (int seq = 1; seq <= kEchoes; ++seq) {
      const auto answer = j->ReadUntil<pr::ExtensionResponse>();
      ASSERT_TRUE(answer) << "no answer to echo " << seq;
      EXPECT_EQ(answer->room, room);
      EXPECT_EQ(answer->params.GetInt("seq"), seq);
      EXPECT_EQ(answer->params.GetUtfString("payload"), "payload-" + std::to_string(seq));
    }
  }
  // Every 10th echo is announced to the room's other members: 2 from each of the 3 joiners reach the owner.
  int notices = 0;
  while (notices < 2 * (kThreads - 1)) {
    const auto notice = owner->ReadUntil<pr::PublicMessageNotice>(std::chrono::seconds(10));
    ASSERT_TRUE(notice) << "only " << notices << " public messages reached the owner";
    EXPECT_EQ(notice->room, room);
    ++notices;
  }
}

TEST_F(IoThreadsTest, ARoomOfAnotherThreadIsJoinedOnlyOutOfOtherRoomsOrLeavingThem) {
  auto first = Member();
  auto second = Member();
  const std::int32_t own_room = MakeRoom(*first, "A");
  MakeRoom(*second, "B");

  ASSERT_TRUE(first->Send(pr::JoinRoom{"B", "", pr::kNoRoom, false}));
  const auto refused = first->ReadUntil<pr::JoinRoomError>();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, pr::ErrorCode::kInvalidRequest);
  EXPECT_EQ(refused->message, "Room B is served apart from your other rooms; leave them first");

  ASSERT_TRUE(first->Send(pr::JoinRoom{"B", "", own_room, false}));
  const auto joined = first->ReadUntil<pr::JoinRoomOk>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->room.name, "B");
  EXPECT_EQ(joined->room.members.size(), 2u);
  EXPECT_TRUE(second->ReadUntil<pr::UserEnteredRoom>());
  // The room left was emptied, so it is gone.
  const auto again = first->Call("BenchRoom", [] {
    pr::ParamObject p;
    p.PutUtfString("name", "A");
    return p;
  }());
  ASSERT_TRUE(again);
  EXPECT_NE(again->GetInt("roomId"), own_room);
}

TEST_F(IoThreadsTest, AConnectionThatVanishesRightAfterItsJoinLeavesTheRoom) {
  auto owner = Member();
  MakeRoom(*owner, "T");
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    {
      auto leaver = Member();
      ASSERT_TRUE(leaver->Send(pr::JoinRoom{"T", "", pr::kNoRoom, false}));
    }  // closed at once: its end of stream arrives while the connection moves to the room's thread
    const auto entered = owner->ReadUntil<pr::UserEnteredRoom>();
    ASSERT_TRUE(entered);
    const auto left = owner->ReadUntil<pr::UserLeftRoom>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->user, entered->member.user.id);
  }
  auto last = Member();
  ASSERT_TRUE(last->Send(pr::JoinRoom{"T", "", pr::kNoRoom, false}));
  const auto joined = last->ReadUntil<pr::JoinRoomOk>();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->room.members.size(), 2u);
}

}  // namespace
}  // namespace ludo::testing
