// The member area's team reports and help desk end to end: a member signed up on the entry screens, a team
// signed up under it that plays a match whose fees pay level income, and the real panels showing what the
// service holds; a member with no team sees empty lists; help desk queries posted on the panel are listed intact,
// and the operator's reply, written by the admin command while the server runs, is listed with its ticket.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/account/help_desk_item.h"
#include "client/account/team_rows.h"
#include "tests/integration/match/match_fixture.h"
#include "tests/integration/member_area/member_area_fixture.h"
#include "support/offscreen_pictures.h"

namespace ludo::testing {
namespace {

constexpr std::int32_t kStake = 20000;
constexpr std::int32_t kFee = 1500;

class TeamPanelsEndToEnd : public WithOffscreenPictures<MemberAreaEndToEnd> {
 protected:
  TeamPanelsEndToEnd() {
    // Level income of 5% and 3% of each fee to the first two sponsors up; bots play faster than people.
    extra_server_flags_.insert(extra_server_flags_.end(),
                               {"--level-income-percents", "5,3", "--max-messages-per-second", "0"});
  }

  void SetUp() override {
    WithOffscreenPictures::SetUp();
    OpenRenderer();
  }

  // A verified member signed up under `sponsor` on its own connection, holding `balance`.
  std::unique_ptr<MatchBot> Sponsored(const std::string& name, const std::string& sponsor, std::int32_t balance) {
    auto client = ConnectedGuest(server_->port());
    SignUpAndVerify(*client, *server_, name, name + "-password", sponsor);
    CreditWithLedgerRow(db(), MemberId(name), balance);
    return std::make_unique<MatchBot>(std::move(client), name);
  }
  std::string NameOf(const std::string& member) {
    return db().Text("SELECT name FROM members WHERE username = '" + member + "'");
  }

  // The rows shown in the list named `list` (its heads and rows being removed left out), each read by `read`.
  template <class Item, class Read>
  std::vector<std::string> Rows(const std::string& list, Read read) {
    std::vector<std::string> rows;
    Node* container = Find(list + "List");
    for (std::size_t i = 0; container != nullptr && i < container->childCount(); ++i) {
      Node* child = container->child(i);
      auto* row = child->GetComponent<Item>();
      if (row != nullptr && child->activeSelf()) rows.push_back(read(*row));
    }
    return rows;
  }
  // Opens `panel` afresh and waits for its answer.
  void Show(const std::string& panel) {
    Reopen(panel);
    ASSERT_TRUE(Settled()) << panel;
  }
};

using Strings = std::vector<std::string>;

// lead <- ann <- bob: ann's fee pays lead 5% (level 1); bob's pays ann 5% and lead 3% (level 2).
TEST_F(TeamPanelsEndToEnd, TheTeamReportsShowTheTeamItsMatchAndTheLevelIncome) {
  EnterMenus("teamlead");
  auto ann = Sponsored("teamann", "teamlead", kStake);
  auto bob = Sponsored("teambob", "teamann", kStake);
  SeatAtOneTable({ann.get(), bob.get()}, 2, kFee);
  ASSERT_TRUE(PlayUntil({ann.get(), bob.get()}, [&] {
    Frame();  // the member's own connection stays served while its team plays
    return ann->winner && bob->winner;
  })) << server_->ReadLog();
  const std::int64_t income = kFee * 5 / 100 + kFee * 3 / 100;
  ASSERT_EQ(db().Number("SELECT amount FROM members WHERE username = 'teamlead'"), kReward + income)
      << server_->ReadLog();

  Show("DirectMemberPanel");
  Render("team_direct_members");
  EXPECT_FALSE(NoRecordShown()) << server_->ReadLog();
  EXPECT_EQ(Rows<DirectMemberItemList>("DirectMembers",
                                       [](auto& r) { return r.index() + " " + r.usrId() + " " + r.sponserId() + " " +
                                                            r.name() + " " + r.topUpdates() + " " + r.topupAmount(); }),
            Strings{"1 teamann teamlead " + NameOf("teamann") + " 1 " + std::to_string(kFee)});

  Show("DownlinePanel");
  Render("team_downline");
  EXPECT_EQ(Rows<DownlineItemList>("Downline",
                                   [](auto& r) { return r.index() + " " + r.userId() + " " + r.level() + " " +
                                                        r.sponserID() + " " + r.name(); }),
            (Strings{"1 teamann 1 teamlead " + NameOf("teamann"), "2 teambob 2 teamann " + NameOf("teambob")}));

  Show("LevelCountPanel");
  Render("team_level_counts");
  EXPECT_EQ(Rows<LevelCountItemList>("LevelCounts",
                                     [](auto& r) { return r.index() + " " + r.uid() + " " + r.level1() + " " +
                                                          r.level2() + " " + r.level3(); }),
            Strings{"1 teamlead 1 1 0"});

  Show("LevelIncomePanel");
  Render("team_level_income");
  EXPECT_EQ(Rows<LevelIncomeitemList>("LevelIncome",
                                      [](auto& r) { return r.index() + " " + r.fromId() + " " + r.fromName() + " " +
                                                           r.income() + " " + r.level(); }),
            Strings{"1 teamann " + NameOf("teamann") + " " + std::to_string(income) + " 1"});

  Show("GameDetailsPanel");
  const std::string pool = std::to_string(2 * kFee);
  auto games = Rows<GameDetailItemList>("GameDetails", [](auto& r) {
    return r.rowNum() + " " + r.userid() + " " + r.pool() + " " + r.status();
  });
  std::sort(games.begin(), games.end());
  auto balance = [&](const char* name) {
    return db().Number(std::string("SELECT amount FROM members WHERE username = '") + name + "'");
  };
  const bool annWon = balance("teamann") > balance("teambob");  // the prize went to the winner
  ASSERT_EQ(games.size(), 2u) << server_->ReadLog();
  EXPECT_EQ(games[0].substr(0, 2) + games[1].substr(0, 2), "1 2 ") << "numbered by the service";
  EXPECT_EQ(games[0].substr(2) + "|" + games[1].substr(2),
            std::string("teamann ") + pool + (annWon ? " Won" : " Lost") + "|teambob " + pool +
                (annWon ? " Lost" : " Won"))
      << games[0] << "|" << games[1];
  Render("team_game_details");
  const CommandResult check = RunServerCommand("check-ledger --db " + DbPath());
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(TeamPanelsEndToEnd, AMemberWithNoTeamSeesEmptyLists) {
  EnterMenus("teamalone");
  const struct {
    const char* panel;
    bool notice;  // the panel says "no record" for an empty list
  } cases[] = {{"DirectMemberPanel", true}, {"DownlinePanel", false}, {"LevelIncomePanel", true},
               {"GameDetailsPanel", true}, {"LevelCountPanel", false}};
  for (const auto& c : cases) {
    Reopen(c.panel);
    ASSERT_TRUE(Settled()) << c.panel;
    EXPECT_EQ(NoRecordShown(), c.notice) << c.panel << "\n" << server_->ReadLog();
    if (NoRecordShown()) Click("NoRecordOk");
  }
  EXPECT_TRUE(Rows<DirectMemberItemList>("DirectMembers", [](auto& r) { return r.usrId(); }).empty());
  EXPECT_TRUE(Rows<DownlineItemList>("Downline", [](auto& r) { return r.userId(); }).empty());
  EXPECT_EQ(Rows<LevelCountItemList>("LevelCounts",
                                     [](auto& r) { return r.level1() + r.level2() + r.level3() + r.level4() +
                                                          r.level5(); }),
            Strings{"00000"})
      << "one row of empty levels";
}

TEST_F(TeamPanelsEndToEnd, HelpDeskQueriesAreListedIntactAndAnEmptyOneIsRefused) {
  EnterMenus("teamhelp");
  Show("HelpDeskPanel");
  EXPECT_FALSE(NoRecordShown()) << "no queries yet: an empty list and no notice";
  EXPECT_FALSE(Find("UploadImageButton")->GetComponent<Button>()->interactable());

  const std::string first = "Paid 50 & won = lost? \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xF0\x9F\x8E\xB2";
  const std::string second = "a=b&c=d%20e+f";
  for (const std::string& query : {first, second}) {
    SetField("QueryBox", query);
    Click("SubmitButton");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(FieldText("QueryBox"), query) << "the box keeps its text";
  }
  SetField("QueryBox", "");
  Click("SubmitButton");
  ASSERT_TRUE(Settled());
  EXPECT_EQ(LastNotice(), "Write your query first.");
  EXPECT_EQ(db().Number("SELECT count(*) FROM support_queries WHERE member_id = " + std::to_string(MemberId("teamhelp"))),
            2)
      << "the empty query was not stored";

  Show("HelpDeskPanel");
  EXPECT_EQ(Rows<HelpDeskItem>("HelpDesk", [](auto& r) { return r.index() + " " + r.query(); }),
            (Strings{"1 " + second, "2 " + first}))
      << "the newest first, numbered, the text as typed";
  Render("help_desk_filled");
}

TEST_F(TeamPanelsEndToEnd, TheOperatorsReplyIsListedWithItsTicket) {
  EnterMenus("teamasks");
  Show("HelpDeskPanel");
  const std::string query = "My withdrawal of 500 is still pending.";
  SetField("QueryBox", query);
  Click("SubmitButton");
  ASSERT_TRUE(Settled());
  const std::string ticket = std::to_string(
      db().Number("SELECT id FROM support_queries WHERE member_id = " + std::to_string(MemberId("teamasks"))));
  const CommandResult open = RunServerCommand("admin tickets --db " + DbPath());
  EXPECT_NE(open.output.find(ticket + "  teamasks  "), std::string::npos) << open.output;
  EXPECT_NE(open.output.find("  " + query + "\n1 open ticket\n"), std::string::npos) << open.output;

  const std::string reply =
      "It was paid out today \xE2\x80\x94 see your wallet. Banks take up to two working days to show it; write again "
      "if it has not arrived by then.";
  Operator("reply " + ticket + " '" + reply + "'");  // the server runs and holds the database meanwhile
  const CommandResult again = RunServerCommand("admin reply " + ticket + " 'Again' --db " + DbPath());
  EXPECT_EQ(again.status, 1) << again.output;

  Show("HelpDeskPanel");
  EXPECT_FALSE(NoRecordShown()) << server_->ReadLog();
  const std::string replied_at = db().Text("SELECT reply_date FROM support_queries WHERE id = " + ticket);
  EXPECT_FALSE(replied_at.empty());
  EXPECT_EQ(
      Rows<HelpDeskItem>(
          "HelpDesk",
          [](auto& r) { return r.index() + " " + r.query() + " | " + r.reply_message() + " | " + r.reply_date(); }),
      Strings{"1 " + query + " | " + reply + " | " + replied_at})
      << "the ticket listed once, with the first reply and its time";
  Render("help_desk_answered");
}

}  // namespace
}  // namespace ludo::testing
