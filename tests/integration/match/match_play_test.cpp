// Whole money matches against the real ludo-server: two and four bot members play to "winner", the winner is
// paid the pool less the commission, games are counted and the ledger holds every unit; a prize the store
// cannot pay ends in "WinnerFail" with the fees refunded.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "protocol/match_names.h"
#include "tests/integration/match/match_fixture.h"

namespace ludo::testing {
namespace {

namespace key = protocol::match::key;

constexpr std::int32_t kStart = 20000;
constexpr std::int32_t kFee = 1500;

struct TableCase {
  int players;
  std::vector<std::string> names;
};

void PrintTo(const TableCase& table, std::ostream* out) { *out << table.players << " players"; }

class WholeMatchTest : public MatchTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(WholeMatchTest, PlaysToTheWinnerWhoIsPaidThePoolLessCommission) {
  const TableCase& table = GetParam();
  std::vector<std::unique_ptr<MatchBot>> owned;
  std::vector<MatchBot*> bots;
  for (const auto& name : table.names) {
    owned.push_back(Member(name, kStart));
    bots.push_back(owned.back().get());
  }
  const std::int64_t held_before = MoneyHeld();
  const std::string room = SeatAll(bots, table.players, kFee);
  ASSERT_TRUE(PlayUntil(bots, [&] {
    return std::all_of(bots.begin(), bots.end(), [](MatchBot* b) { return b->winner.has_value(); });
  })) << "no winner within the time";

  const auto& result = *bots[0]->winner;
  EXPECT_EQ(result.GetInt(key::kTotalPlayer), table.players);
  const auto& names = result.GetUtfStringArray(key::kWinnerName);
  auto places = result.GetIntArray(key::kWinnerCount);
  ASSERT_EQ(names.size(), static_cast<std::size_t>(table.players));
  ASSERT_EQ(places.size(), names.size());
  EXPECT_EQ(result.GetIntArray(key::kColorIndex).size(), names.size());
  const std::string winner = names[std::find(places.begin(), places.end(), 1) - places.begin()];
  std::sort(places.begin(), places.end());
  for (int i = 0; i < table.players; ++i) EXPECT_EQ(places[i], i + 1);

  const std::int32_t pool = kFee * table.players;
  const std::int32_t commission = pool / 10;
  for (MatchBot* bot : bots) {
    EXPECT_TRUE(bot->collected) << bot->name();
    EXPECT_GT(bot->rolls, 0) << bot->name();
    EXPECT_TRUE(bot->refusals.empty()) << bot->name() << ": " << bot->refusals.front();
    EXPECT_EQ(bot->unasked_infos, 0) << bot->name() << ": every roll, move, report and capture was taken";
    // Bots answer at once: a turn clock near its end means the match waited for something that never came.
    EXPECT_LT(bot->longest_turn, 10) << bot->name();
    EXPECT_EQ(*bot->winner, result) << "every member sees the same result";
    const bool won = bot->name() == winner;
    EXPECT_EQ(Balance(bot->name()), kStart - kFee + (won ? pool - commission : 0)) << bot->name();
    EXPECT_EQ(Column(bot->name(), "total_games"), 1);
    EXPECT_EQ(Column(bot->name(), "game_won"), won ? 1 : 0);
  }
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.open_escrows, 0);
  EXPECT_EQ(ledger.figures.commission, commission);
  EXPECT_EQ(MoneyHeld() + ledger.figures.commission, held_before);

  const auto again = bots[0]->JoinTable(table.players, kFee);
  EXPECT_TRUE(again.GetBool(key::kStatus)) << "after the match a member may sit at a new table";
  EXPECT_NE(again.GetUtfString(key::kGameName), room);
}

INSTANTIATE_TEST_SUITE_P(Tables, WholeMatchTest,
                         ::testing::Values(TableCase{2, {"alice", "bob"}},
                                           TableCase{4, {"alice", "bob", "carol", "dave"}}),
                         [](const auto& param_info) { return std::to_string(param_info.param.players) + "Players"; });

using SettlementTest = MatchTest;

TEST_F(SettlementTest, APrizeTheStoreCannotPayEndsInWinnerFailAndEveryFeeComesBack) {
  // The prize would take either balance past the largest a record holds, so paying it fails.
  constexpr std::int32_t kNearlyFull = std::numeric_limits<std::int32_t>::max() - 100;
  auto alice = Member("alice", kNearlyFull);
  auto bob = Member("bob", kNearlyFull);
  const std::int64_t held = MoneyHeld();
  SeatAll({alice.get(), bob.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({alice.get(), bob.get()}, [&] { return alice->winner_fail && bob->winner_fail; }));
  EXPECT_TRUE(alice->winner && bob->winner) << "the result is shown before the failure";
  EXPECT_EQ(Balance("alice"), kNearlyFull);
  EXPECT_EQ(Balance("bob"), kNearlyFull);
  const auto ledger = Ledger();
  EXPECT_TRUE(ledger.ok()) << ledger.problems.front();
  EXPECT_EQ(ledger.figures.open_escrows, 0);
  EXPECT_EQ(ledger.figures.commission, 0);
  EXPECT_EQ(MoneyHeld(), held);
}

}  // namespace
}  // namespace ludo::testing
