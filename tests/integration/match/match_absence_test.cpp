// Members who stop playing: missed turns up to the limit put a member out, leaving the room forfeits at once,
// and a member whose connection is lost keeps the seat, misses turns and plays on after logging in again;
// a server killed mid-match gives the fees back once when it starts again.
#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/match_names.h"
#include "tests/integration/match/match_fixture.h"

namespace ludo::testing {
namespace {

namespace key = protocol::match::key;

// Two bots play for a fee while one of them stops taking part, and the tests check who keeps the
// seat, who wins and where the money ends up. PlayUntil steps just the bots it is given, so a
// member falls silent either by clearing `plays` or by being left out of that list. The fixtures
// differ in their server flags: a low miss limit puts a silent member out, a high one leaves time
// to return. Balances and the ledger are read once the result or the restart is known.
constexpr std::int32_t kStart = 5000;
constexpr std::int32_t kFee = 1000;
// The pool less a tenth: 2 * 1000 - 2000 / 10 = 1800. A winner therefore ends at 5000 - 1000 +
// 1800 = 5800 and a loser at 4000.
constexpr std::int32_t kPrize = 2 * kFee - 2 * kFee / 10;

// The names and places are parallel arrays. A name that is not listed gives an index equal to the
// size, and at() then throws instead of returning another player's place.
int PlaceOf(const protocol::ParamObject& winner, const std::string& name) {
  const auto& names = winner.GetUtfStringArray(key::kWinnerName);
  const auto at = std::find(names.begin(), names.end(), name) - names.begin();
  return winner.GetIntArray(key::kWinnerCount).at(static_cast<std::size_t>(at));
}

class AbsenceTest : public MatchTest {
 protected:
  AbsenceTest() : MatchTest({"--turn-seconds", "2", "--miss-limit", "2"}) {}

  // Call this once the winner's bot has received the result. No open escrow may remain, which
  // shows that the pool was settled and not just announced.
  void ExpectWonBy(MatchBot& winner, MatchBot& loser) {
    ASSERT_TRUE(winner.winner);
    EXPECT_EQ(PlaceOf(*winner.winner, winner.name()), 1);
    EXPECT_EQ(PlaceOf(*winner.winner, loser.name()), 2);
    EXPECT_EQ(Balance(winner.name()), kStart - kFee + kPrize);
    EXPECT_EQ(Balance(loser.name()), kStart - kFee) << "a forfeit keeps the fee in the pool";
    EXPECT_EQ(Column(loser.name(), "total_games"), 1);
    const auto ledger = Ledger();
    // The streamed front() is evaluated only if the expectation fails, so a passing run does not
    // touch an empty list of problems.
    EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
    EXPECT_EQ(ledger.figures.open_escrows, 0);
  }
};

TEST_F(AbsenceTest, AMemberWhoMissesTurnsUpToTheLimitIsPutOutAndTheOtherWins) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  // Bob is still stepped and so counts his misses and sees his removal; he just never answers a
  // turn with a roll.
  bob->plays = false;
  SeatAll({alice.get(), bob.get()}, 2, kFee);
  // The result and the room exit arrive on two separate connections in no fixed order, so both are
  // awaited.
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->winner && bob->left_room; }));
  EXPECT_EQ(bob->misses, 2);
  EXPECT_TRUE(bob->kicked);
  EXPECT_EQ(std::count(alice->turn_misses.begin(), alice->turn_misses.end(), "bob"), 2) << "everyone is told";
  ExpectWonBy(*alice, *bob);
}

TEST_F(AbsenceTest, LeavingTheRoomForfeitsAtOnce) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  SeatAll({alice.get(), bob.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->rolls + bob->rolls >= 4; }));
  (*bob->client()).LeaveRoom(bob->room_id());
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->winner.has_value(); }));
  EXPECT_TRUE(alice->turn_misses.empty()) << "no turn of bob's had to run out";
  ExpectWonBy(*alice, *bob);
}

class ReturnTest : public MatchTest {
 protected:
  // One-second turns make an absent member miss quickly, while the limit of 100 keeps him from
  // being put out before he returns.
  ReturnTest() : MatchTest({"--turn-seconds", "1", "--miss-limit", "100"}) {}
};

TEST_F(ReturnTest, AMemberWhoseConnectionIsLostKeepsTheSeatAndPlaysOnAfterLoggingInAgain) {
  std::string token;
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart, &token);
  const std::string room = SeatAll({alice.get(), bob.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->rolls + bob->rolls >= 4; }));
  (*bob->client()).Disconnect();
  // Only alice is stepped here, since bob's bot has lost its connection.
  ASSERT_TRUE(PlayUntil({alice.get()}, [&] {
    return std::count(alice->turn_misses.begin(), alice->turn_misses.end(), "bob") >= 1;
  })) << "bob's turns run out while he is away";
  EXPECT_FALSE(alice->winner) << "the seat is kept";

  auto client = std::make_unique<TestClient>();
  ASSERT_TRUE(client->Connect(server_.port()));
  ASSERT_EQ(client->Login("bob", token).kind, gameclient::EventKind::kLogin);
  // A new bot starts with its counters at zero and no half-finished turn, so `back.rolls` counts
  // only what bob rolls after his return.
  MatchBot back(std::move(client), "bob");
  ASSERT_TRUE(back.JoinRoom(room));
  ASSERT_TRUE(PlayUntil({alice.get(), &back}, [&] { return back.last_info.has_value(); }));
  const auto& names = back.last_info->GetUtfStringArray(key::kUserName);
  const auto seat = std::find(names.begin(), names.end(), "bob") - names.begin();
  // This check has to come before the seat is used as an index into the miss counts.
  ASSERT_LT(seat, std::ssize(names)) << "the board names bob again";
  EXPECT_GE(back.last_info->GetIntArray(key::kMissCount).at(static_cast<std::size_t>(seat)), 1);

  ASSERT_TRUE(PlayUntil({alice.get(), &back}, [&] { return alice->winner && back.winner; }));
  EXPECT_GT(back.rolls, 0) << "bob played again";
  EXPECT_EQ(*alice->winner, *back.winner);
  // Nothing steers the dice, so either member may win and the balances are worked out for both
  // cases.
  const bool alice_won = PlaceOf(*alice->winner, "alice") == 1;
  EXPECT_EQ(Balance("alice"), kStart - kFee + (alice_won ? kPrize : 0));
  EXPECT_EQ(Balance("bob"), kStart - kFee + (alice_won ? 0 : kPrize));
  EXPECT_TRUE(Ledger().ok());
}

using CrashTest = MatchTest;

TEST_F(CrashTest, AServerKilledMidMatchGivesEveryFeeBackOnceWhenItStartsAgain) {
  auto alice = Member("alice", kStart);
  auto bob = Member("bob", kStart);
  SeatAll({alice.get(), bob.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->rolls + bob->rolls >= 2; }));
  ASSERT_EQ(Ledger().figures.open_escrow, 2 * kFee);
  // Taken while both fees are in escrow. The refund must move them back to the members without
  // changing this total.
  const std::int64_t held = MoneyHeld();

  server_.Kill();
  ASSERT_TRUE(server_.Restart());
  EXPECT_EQ(Balance("alice"), kStart);
  EXPECT_EQ(Balance("bob"), kStart);
  const auto refunded = Ledger();
  EXPECT_TRUE(refunded.ok()) << refunded.problems.front();
  EXPECT_EQ(refunded.figures.open_escrows, 0);
  EXPECT_EQ(MoneyHeld(), held);

  // A second restart runs the recovery again with nothing left to refund; an unchanged number of
  // ledger rows shows that no further entry was booked.
  server_.Kill();
  ASSERT_TRUE(server_.Restart());
  EXPECT_EQ(Balance("alice"), kStart) << "refunded once";
  EXPECT_EQ(Ledger().figures.ledger_rows, refunded.figures.ledger_rows);
}

}  // namespace
}  // namespace ludo::testing
