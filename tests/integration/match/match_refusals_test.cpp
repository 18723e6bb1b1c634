// What the server refuses at a money table: joins it cannot take, a member who cannot pay when the table fills,
// and writes that claim what the server's board does not show (forged move, step counts, position, capture, roll).
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "protocol/match_names.h"
#include "tests/integration/match/match_fixture.h"

namespace ludo::testing {
namespace {

namespace names = protocol::match;
namespace key = protocol::match::key;
namespace var = protocol::match::var;

constexpr std::int32_t kFee = 1000;

using RefusedJoinTest = MatchTest;

TEST_F(RefusedJoinTest, JoinsOutsideTheOffersOrAboveTheBalanceAreRefusedWithAMessageAndMoveNoMoney) {
  struct Case {
    int players;
    double fee;
    std::int32_t balance;
  };
  const Case cases[] = {
      {3, 1000, 5000},     // a count the server has no table for
      {0, 1000, 5000},     // no count
      {2, 750, 5000},      // between the steps
      {2, 10500, 20000},   // above the highest fee
      {2, 0, 5000},        // below the lowest
      {4, 1000.5, 5000},   // not a whole fee
      {2, 2000, 1999},     // more than the balance
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "member" + std::to_string(++n);
    auto bot = Member(name, c.balance);
    const std::int64_t held = MoneyHeld();
    const auto answer = bot->JoinTable(c.players, c.fee);
    EXPECT_FALSE(answer.GetBool(key::kStatus)) << name;
    EXPECT_FALSE(answer.GetUtfString(key::kMessage).empty()) << name;
    EXPECT_TRUE(answer.GetUtfString(key::kGameName).empty()) << name;
    EXPECT_EQ(Balance(name), c.balance);
    EXPECT_EQ(MoneyHeld(), held);
  }
}

TEST_F(RefusedJoinTest, AskingAgainKeepsOneSeatAndAVanishedAskerGetsItBack) {
  std::string token;
  auto alice = Member("alice", 5000, &token);
  const std::string room = alice->JoinTable(2, kFee).GetUtfString(key::kGameName);
  ASSERT_FALSE(room.empty());
  for (int i = 0; i < 50; ++i) ASSERT_EQ(alice->JoinTable(2, kFee).GetUtfString(key::kGameName), room);
  EXPECT_FALSE(alice->JoinTable(4, kFee).GetBool(key::kStatus)) << "one table at a time";
  (*alice->client()).Disconnect();  // gone before joining the room

  auto client = std::make_unique<TestClient>();
  ASSERT_TRUE(client->Connect(server_.port()));
  ASSERT_EQ(client->Login("alice", token).kind, gameclient::EventKind::kLogin);
  MatchBot back(std::move(client), "alice");
  EXPECT_EQ(back.JoinTable(2, kFee).GetUtfString(key::kGameName), room);
  auto bob = Member("bob", 5000);
  EXPECT_EQ(bob->JoinTable(2, kFee).GetUtfString(key::kGameName), room) << "the asking did not fill the table";
}

class SeatHoldTest : public MatchTest {
 protected:
  SeatHoldTest() : MatchTest({"--seat-hold-seconds", "1"}) {}
};

TEST_F(SeatHoldTest, ASeatNeverTakenIsGivenUpAndItsTableWithIt) {
  auto alice = Member("alice", 5000);
  const std::string room = alice->JoinTable(2, kFee).GetUtfString(key::kGameName);
  ASSERT_FALSE(room.empty());
  // Asking again does not hold the seat longer: once the hold is over the next answer is a new table.
  std::string next = room;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (next == room && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    next = alice->JoinTable(2, kFee).GetUtfString(key::kGameName);
  }
  EXPECT_NE(next, room);
  EXPECT_FALSE(alice->JoinRoom(room)) << "the empty table's room is gone";
}

TEST_F(RefusedJoinTest, TheRoomRefusesWhoeverWasNotGivenASeatThere) {
  auto alice = Member("alice", 5000);
  auto mallory = Member("mallory", 5000);
  const std::string room = alice->JoinTable(2, kFee).GetUtfString(key::kGameName);
  ASSERT_TRUE(alice->JoinRoom(room));
  ASSERT_TRUE(mallory->JoinRoom(room));
  ASSERT_TRUE(PlayUntil({alice.get(), mallory.get()}, [&] { return mallory->left_room; }));
  ASSERT_FALSE(mallory->refusals.empty());
  EXPECT_FALSE(alice->collected) << "the table still waits";
  EXPECT_EQ(Balance("alice"), 5000);
  EXPECT_EQ(Balance("mallory"), 5000);
}

TEST_F(RefusedJoinTest, AMemberWhoCannotPayWhenTheTableFillsIsBootedAndTheTableWaitsForAnother) {
  auto alice = Member("alice", kFee);
  auto bob = Member("bob", 5000);
  auto carol = Member("carol", 5000);
  const std::string room = alice->JoinTable(2, kFee).GetUtfString(key::kGameName);
  ASSERT_TRUE(alice->JoinRoom(room));
  Credit("alice", -1);  // spent elsewhere before the table filled
  const std::int64_t held = MoneyHeld();
  SeatAll({bob.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->left_room; }));
  EXPECT_FALSE(alice->boot_message.empty());
  EXPECT_FALSE(bob->collected);
  EXPECT_EQ(MoneyHeld(), held) << "nobody paid";
  EXPECT_EQ(Ledger().figures.open_escrows, 0);

  EXPECT_EQ(carol->JoinTable(2, kFee).GetUtfString(key::kGameName), room) << "the same table waits again";
  ASSERT_TRUE(carol->JoinRoom(room));
  ASSERT_TRUE(PlayUntil({bob.get(), carol.get()}, [&] { return bob->collected && carol->collected; }));
  EXPECT_EQ(Balance("bob"), 5000 - kFee);
  EXPECT_EQ(Balance("carol"), 5000 - kFee);
  EXPECT_EQ(Balance("alice"), kFee - 1);
  EXPECT_EQ(Ledger().figures.open_escrow, 2 * kFee);
}

// Two members at a started match, driven by hand: nobody plays by itself.
class ForgedWriteTest : public MatchTest {
 protected:
  void SetUp() override {
    alice_ = Member("alice", 5000);
    bob_ = Member("bob", 5000);
    alice_->plays = bob_->plays = false;
    SeatAll({alice_.get(), bob_.get()}, 2, kFee);
    ASSERT_TRUE(Await([&] { return alice_->last_info && alice_->collected && bob_->collected; }));
    // Who has the first turn: the first "TurnStatus" after the fees were collected.
    ASSERT_TRUE(Await([&] { return !turn_.empty(); }, [&](MatchBot& b) {
      for (auto& e : b.client().TakeAll())
        if (e.kind == gameclient::EventKind::kExtensionResponse && e.text == names::kTurnStatus)
          turn_ = e.params.GetUtfString(key::kUserName);
    }));
    mover_ = turn_ == "alice" ? alice_.get() : bob_.get();
    other_ = turn_ == "alice" ? bob_.get() : alice_.get();
  }
  bool Await(const std::function<bool()>& done, const std::function<void(MatchBot&)>& step = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      for (MatchBot* b : {alice_.get(), bob_.get()}) step ? step(*b) : b->Step();
    }
    return true;
  }
  // Sends the write from `from`, then a harmless one; once the other member has seen the harmless one it
  // would have seen the first too. Returns whether the other saw the first.
  bool OtherSees(MatchBot& from, std::vector<protocol::UserVariable> write, const std::string& changed) {
    const int infos = from.infos;
    infos_before_ = infos;
    from.SetVariables(std::move(write));
    from.SetVariables({{"nickname", from.name() + std::to_string(infos)}});
    MatchBot& other = &from == alice_.get() ? *bob_ : *alice_;
    const auto saw = [&](const std::string& what) {
      return std::any_of(other.variable_updates.begin(), other.variable_updates.end(), [&](const auto& u) {
        return std::find(u.second.begin(), u.second.end(), what) != u.second.end();
      });
    };
    EXPECT_TRUE(Await([&] { return saw("nickname"); }));
    const bool seen = saw(changed);
    other.variable_updates.clear();
    return seen;
  }
  // Whether the member was sent the board ("Info") since its last write through OtherSees.
  bool Resynced(MatchBot& member) {
    return Await([&] { return member.infos > infos_before_; });
  }

  std::unique_ptr<MatchBot> alice_, bob_;
  std::string turn_;
  MatchBot* mover_ = nullptr;
  MatchBot* other_ = nullptr;
  int infos_before_ = 0;
};

TEST_F(ForgedWriteTest, WritesTheBoardDoesNotShowAreRefusedAndTheWriterIsResynced) {
  // A move by the member whose turn it is not, and a move before any roll.
  EXPECT_FALSE(OtherSees(*other_, {{var::kToken, 0}, {var::kUser, other_->name()}}, var::kToken));
  EXPECT_TRUE(Resynced(*other_));
  EXPECT_FALSE(OtherSees(*mover_, {{var::kToken, 0}, {var::kUser, mover_->name()}}, var::kToken));
  EXPECT_TRUE(Resynced(*mover_));
  // The step counts are the server's, whoever writes them.
  EXPECT_FALSE(OtherSees(*mover_, {{var::kSteps[0], 6}}, var::kSteps[0]));
  EXPECT_TRUE(Resynced(*mover_));
  // A position no token holds; then the true one (every token in the yard) passes.
  EXPECT_FALSE(OtherSees(*mover_, {{var::kCount, 30}, {var::kUserToken, other_->name()}, {var::kTokenValue, 0}},
                         var::kCount));
  EXPECT_TRUE(Resynced(*mover_));
  EXPECT_TRUE(OtherSees(*mover_, {{var::kCount, 0}, {var::kUserToken, other_->name()}, {var::kTokenValue, 0}},
                        var::kCount));

  // A capture nobody made, and a roll out of turn: answered with "Info", no dice for anyone.
  protocol::ParamObject cut;
  cut.PutInt(key::kOtherTokenIndex, 0);
  cut.PutUtfString(key::kOtherPlayerName, other_->name());
  for (MatchBot* asker : {mover_, other_}) {
    const int infos = asker->infos;
    asker->Send(asker == mover_ ? names::kCut : names::kDiceNumber, asker == mover_ ? cut : protocol::ParamObject{});
    EXPECT_TRUE(Await([&] { return asker->infos > infos; })) << asker->name();
  }
  EXPECT_EQ(mover_->rolls + other_->rolls, 0);
  EXPECT_TRUE(mover_->refusals.empty()) << "a resync is a whole board, not a refusal";
}

}  // namespace
}  // namespace ludo::testing
