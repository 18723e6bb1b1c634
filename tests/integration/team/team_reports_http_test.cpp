// The team reports of the account service against the real server: they fill as members under sponsors play
// whole matches, with the level income each direct member brought; searched, paged, and refused when bad.
#include <gtest/gtest.h>

#include <set>

#include "tests/integration/team/team_fixture.h"

namespace ludo::testing {
namespace {

using nlohmann::json;

// Plays a money match inside a small sponsor tree and then reads the team reports over HTTP,
// comparing rows before and after play. Set-up signs the members up, Read fetches a report with a
// member's session token, and Column or Distinct reduces the rows to one key's values for
// comparison. The reports are read again after both players have seen a winner. The fee of 1500
// divides evenly by 100, so the percentages give whole amounts.
constexpr std::int32_t kFee = 1500;

// boss <- mid <- ann and boss <- bob.
class TeamReportsHttpTest : public TeamTest {
 protected:
  // Each sponsor signs up before the members under it. The bots of boss and mid are dropped at
  // once because neither plays; their tokens stay in tokens_ for the later reads. Only ann and bob
  // need a balance and a live connection.
  void SetUp() override {
    TeamTest::SetUp();
    Sponsored("boss", "");
    Sponsored("mid", "boss");
    ann_ = Sponsored("ann", "mid", 20000);
    bob_ = Sponsored("bob", "boss", 20000);
  }
  // The values of one key over the rows of an answer's array.
  static std::vector<std::string> Column(const json& answer, const char* array, const char* key) {
    // The contains check comes first because indexing a const json object by an absent key is
    // undefined. The text default means a present value must be a JSON string; a number would
    // throw.
    std::vector<std::string> values;
    if (answer.contains(array))
      for (const json& row : answer[array]) values.push_back(row.value(key, "(missing)"));
    return values;
  }
  // Drops order and repeats, for columns where a test does not fix which player's row comes first.
  static std::set<std::string> Distinct(const json& answer, const char* array, const char* key) {
    const auto values = Column(answer, array, key);
    return {values.begin(), values.end()};
  }
  std::unique_ptr<MatchBot> ann_, bob_;
};

using Names = std::vector<std::string>;

TEST_F(TeamReportsHttpTest, TheReportsFillAsTheTeamPlays) {
  EXPECT_EQ(Column(Read("/api/MyTeam/BindDirectMembers?record=&userid=boss", "boss"), "m", "user_id"),
            (Names{"mid", "bob"}));
  EXPECT_EQ(Column(Read("/api/MyTeam/GameDetails?record=1&userid=boss", "boss"), "m", "id"), Names{});
  const json counts = Read("/api/MyTeam/LevelCountList?userid=boss", "boss");
  // Stops the test here if there is no row, since the next lines index row 0.
  ASSERT_EQ(counts["m"].size(), 1u);
  EXPECT_EQ(counts["m"][0].value("uid", ""), "boss");
  EXPECT_EQ(counts["m"][0].value("Level1", ""), "2");
  // The one level 2 member is ann, reached through mid.
  EXPECT_EQ(counts["m"][0].value("Level2", ""), "1");
  EXPECT_EQ(counts["m"][0].value("Level10", ""), "0");

  SeatAll({ann_.get(), bob_.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({ann_.get(), bob_.get()}, [&] { return ann_->winner && bob_->winner; }));

  const json direct = Read("/api/MyTeam/BindDirectMembers?record=&userid=boss", "boss");
  // Through mid: 3 percent of ann's fee (level 2); through bob: 5 percent of his own (level 1).
  EXPECT_EQ(Column(direct, "m", "income"), (Names{std::to_string(kFee * 3 / 100), std::to_string(kFee * 5 / 100)}));
  EXPECT_EQ(Column(direct, "m", "sponser_id"), (Names{"boss", "boss"}));
  // The amount follows the member's own entry fee, not the 20000 credited to bob; mid paid no fee
  // and shows 0.
  EXPECT_EQ(Column(direct, "m", "topupamount"), (Names{"0", std::to_string(kFee)}));
  EXPECT_EQ(Column(direct, "m", "level"), (Names{"1", "1"}));
  // Seen from mid, ann is at level 1, so the same fee brings 5 percent, 75, instead of the 45 it
  // brings boss.
  EXPECT_EQ(Column(Read("/api/MyTeam/BindDirectMembers?record=&userid=mid", "mid"), "m", "income"),
            Names{std::to_string(kFee * 5 / 100)});
  const json dashboard = Read("/api/Dashboard/Details?userid=boss", "boss")["income"];
  EXPECT_EQ(dashboard.value("TotalDirect", ""), "2");
  EXPECT_EQ(dashboard.value("TotalTeam", ""), "3");
  // Both levels add up: 45 from ann and 75 from bob make 120.
  EXPECT_EQ(dashboard.value("LevelIncome", ""), std::to_string(kFee * 3 / 100 + kFee * 5 / 100));

  const json games = Read("/api/MyTeam/GameDetails?record=1&userid=boss", "boss");
  EXPECT_EQ(Distinct(games, "m", "user_id"), (std::set<std::string>{"ann", "bob"}));
  // Two fees of 1500 make a pool of 3000, and each player's row shows the whole of it.
  EXPECT_EQ(Column(games, "m", "Pool"), (Names{std::to_string(2 * kFee), std::to_string(2 * kFee)}));
  EXPECT_EQ(Distinct(games, "m", "Status"), (std::set<std::string>{"Won", "Lost"}));
  EXPECT_EQ(Column(games, "m", "RowNo"), (Names{"1", "2"}));
  EXPECT_EQ(Column(Read("/api/MyTeam/GameDetails?record=1&userid=ann", "ann"), "m", "id"), Names{})
      << "a member's own matches are not its team's";
}

TEST_F(TeamReportsHttpTest, TheDownlineIsSearchedAndPagedAndBadPagesAreRefused) {
  // Nearer levels come first: ann signed up before bob but is listed after him, being at level 2.
  EXPECT_EQ(Column(Read("/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=boss", "boss"), "l", "userID"),
            (Names{"mid", "bob", "ann"}));
  // The search ignores case and matches part of a name: AN finds ann but neither mid nor bob.
  const json ann = Read("/api/MyTeam/GetLeft?searchTerm=AN&pageIndex=1&userid=boss", "boss");
  EXPECT_EQ(Column(ann, "l", "userID"), Names{"ann"});
  EXPECT_EQ(Column(ann, "l", "level"), Names{"2"});
  EXPECT_EQ(Column(ann, "l", "sponserID"), Names{"mid"});
  EXPECT_EQ(Column(ann, "l", "status"), Names{"Active"});
  // A page past the end is a valid request with no rows, unlike the malformed pages below.
  EXPECT_EQ(Column(Read("/api/MyTeam/GetLeft?searchTerm&pageIndex=2&userid=boss", "boss"), "l", "userID"), Names{});
  for (const char* page : {"0", "-1", "x", "1.5", "99999999999"})
    EXPECT_TRUE(Read(std::string("/api/MyTeam/GetLeft?searchTerm&pageIndex=") + page + "&userid=boss", "boss", 400)
                    .contains("message"))
        << page;
  Read("/api/MyTeam/GetLeft?searchTerm=" + std::string(65, 'a') + "&pageIndex=1&userid=boss", "boss", 400);
  // The token must belong to the member named in userid; ann is refused boss's downline although
  // she is part of it.
  Read("/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=boss", "ann", 403);
}

}  // namespace
}  // namespace ludo::testing
