// The team reports and the help desk on a real SQLite file, read through a second connection as the account service
// reads.
#include "server/store/team_reports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/store/help_desk.h"
#include "server/store/level_income.h"
#include "tests/server/store/temporary_store.h"

namespace ludo::server::store {
namespace {

// Used both as the time of the match and as the time of the web tickets.
constexpr const char* kNow = "2026-03-10 12:00:00";

// ann sponsors Bea and bob; Bea sponsors cid and CAT; cid sponsors dan. eve is in no team.
class TeamReportsTest : public TemporaryStoreTest {
 protected:
  // A sponsor's id is needed to create the members below it, so the tree is built from the top.
  // The order also matters to the expected lists: within a level, members appear as created here,
  // Bea before bob and cid before CAT.
  void SetUp() override {
    TemporaryStoreTest::SetUp();
    ann_ = Member("ann", 0);
    bea_ = Member("Bea", ann_);
    bob_ = Member("bob", ann_);
    // cid and eve start with 1000 because they pay that as their stake in the match test.
    cid_ = Member("cid", bea_, 1000);
    cat_ = Member("CAT", bea_);
    dan_ = Member("dan", cid_);
    eve_ = Member("eve", 0, 1000);
  }
  std::int64_t Member(const std::string& name, std::int64_t sponsor, std::int32_t amount = 0) {
    return Seed(name, amount, 0, sponsor);
  }
  // Turns each row into text such as Bea@1, so that one comparison covers members, levels and
  // order.
  static std::vector<std::string> Names(const std::vector<TeamMember>& rows) {
    std::vector<std::string> names;
    for (const TeamMember& m : rows) names.push_back(m.username + "@" + std::to_string(m.level));
    return names;
  }
  std::int64_t ann_ = 0, bea_ = 0, bob_ = 0, cid_ = 0, cat_ = 0, dan_ = 0, eve_ = 0;
};

TEST_F(TeamReportsTest, TheDownlineIsListedByLevelSearchedAndPaged) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(Downline(db_.get(), ann_, 10, {})), (V{"Bea@1", "bob@1", "cid@2", "CAT@2", "dan@3"}));
  // A depth of 2 leaves out dan, who is on level 3.
  EXPECT_EQ(Names(Downline(db_.get(), ann_, 2, {})), (V{"Bea@1", "bob@1", "cid@2", "CAT@2"}));
  EXPECT_EQ(Names(Downline(db_.get(), ann_, 10, {"c"})), (V{"cid@2", "CAT@2"})) << "letter case ignored";
  // Taken as a pattern, the percent sign would match the whole team; taken as plain text it
  // matches no name here.
  EXPECT_EQ(Names(Downline(db_.get(), ann_, 10, {"%"})), V{}) << "no pattern characters";
  // Skips one row and returns up to two. The page runs across levels: after Bea come bob from
  // level 1 and cid from level 2.
  EXPECT_EQ(Names(Downline(db_.get(), ann_, 10, {"", 1, 2})), (V{"bob@1", "cid@2"}));
  EXPECT_EQ(Names(Downline(db_.get(), eve_, 10, {})), V{});
  const auto rows = Downline(db_.get(), ann_, 10, {"dan"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].sponsor_username, "cid");
  EXPECT_EQ(rows[0].name, "dan");
  EXPECT_TRUE(rows[0].active);
  // There is one number for each level asked for, with zeros for the empty ones, so the position
  // in the vector gives the level.
  EXPECT_EQ(LevelCounts(db_.get(), ann_, 10), (std::vector<std::int64_t>{2, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(LevelCounts(db_.get(), bea_, 2), (std::vector<std::int64_t>{2, 1}));
}

TEST_F(TeamReportsTest, NoReportWalksDeeperThanTheLargestTable) {
  // Extends the tree below dan into a single chain, far past the deepest level a report may show.
  std::int64_t below = dan_;
  for (int i = 0; i < 2 * kMaxTeamLevels; ++i) below = Member("deep" + std::to_string(i), below);
  // The rows come ordered by level, so the last one is the deepest. The large page size keeps
  // paging from cutting the list before the depth limit does.
  EXPECT_EQ(Downline(db_.get(), ann_, 1000, {"", 0, 1000}).back().level, kMaxTeamLevels);
  EXPECT_EQ(LevelCounts(db_.get(), ann_, 1000).size(), static_cast<std::size_t>(kMaxTeamLevels));
}

TEST_F(TeamReportsTest, DirectMembersCarryTheIncomeOfTheirLegAndTheTeamsMatchesAreListed) {
  // The first number is for the direct sponsor, the next for the sponsor above. cid pays 1000, and
  // ann, two levels up, gets 3 percent of it: 30.
  store_->SetLevelIncomePercents({5, 3, 2});
  const std::int64_t escrow = *store_->OpenEscrow("table-7", {{cid_, 1000}, {eve_, 1000}}, kNow).escrow_id;
  // The pool is 2 * 1000 = 2000, of which the winner cid receives 1800.
  ASSERT_TRUE(store_->SettleEscrow(escrow, {{cid_, 1800}}, cid_, kNow));
  const auto direct = DirectMembers(db_.get(), ann_, 50);
  ASSERT_EQ(direct.size(), 2u);
  EXPECT_EQ(direct[0].member.username, "Bea");
  EXPECT_EQ(direct[0].member.sponsor_username, "ann");
  EXPECT_EQ(direct[0].income, 30) << "cid's fee, two levels below ann, through Bea";
  EXPECT_EQ(direct[0].last_income_at, kNow);
  // Nobody in bob's leg has played, yet bob is still listed, with an income of zero.
  EXPECT_EQ(direct[1].income, 0);
  // Seen from Bea, cid is a direct member and comes before CAT, so the first row holds the fee.
  EXPECT_EQ(DirectMembers(db_.get(), bea_, 50)[0].fees_paid, 1000);

  const auto games = TeamGames(db_.get(), ann_, 10, 50);
  ASSERT_EQ(games.size(), 1u) << "eve is in no team of ann's";
  EXPECT_EQ(games[0].escrow_id, escrow);
  EXPECT_EQ(games[0].member.username, "cid");
  EXPECT_EQ(games[0].state, "settled");
  EXPECT_TRUE(games[0].won);
  EXPECT_EQ(games[0].pool, 2000);
  // The team below cid is dan alone, who has played no match.
  EXPECT_TRUE(TeamGames(db_.get(), cid_, 10, 50).empty()) << "a member's own matches are not its team's";
}

TEST_F(TeamReportsTest, HelpDeskTicketsAreListedNewestFirstWithTheLobbysQueriesAndLimitedPerDay) {
  // Stored through the lobby's own call, but it counts towards the same limit as the web tickets:
  // with the next two for ann it makes 3, so her fourth is refused. The ticket of bob does not
  // count against her.
  EXPECT_TRUE(store_->AddSupportQuery(ann_, "from the lobby", "2026-03-10 09:00:00", "2026-03-09 09:00:00", 3));
  EXPECT_TRUE(AddTicket(db_.get(), ann_, "from the web", "shot.png", kNow, "2026-03-09 12:00:00", 3));
  EXPECT_TRUE(AddTicket(db_.get(), bob_, "not ann's", "", kNow, "2026-03-09 12:00:00", 3));
  EXPECT_TRUE(AddTicket(db_.get(), ann_, "third", "", kNow, "2026-03-09 12:00:00", 3));
  EXPECT_FALSE(AddTicket(db_.get(), ann_, "fourth", "", kNow, "2026-03-09 12:00:00", 3));
  const auto tickets = Tickets(db_.get(), ann_, 50);
  ASSERT_EQ(tickets.size(), 3u);
  // third and the ticket before it carry the same time, so among equal times the one added later
  // comes first.
  EXPECT_EQ(tickets[0].query, "third");
  EXPECT_EQ(tickets[1].file_name, "shot.png");
  EXPECT_EQ(tickets[2].query, "from the lobby");
  EXPECT_FALSE(tickets[2].answered());
  EXPECT_EQ(Tickets(db_.get(), ann_, 1).size(), 1u);
}

}  // namespace
}  // namespace ludo::server::store
