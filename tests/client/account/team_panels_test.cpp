// The team report panels against a scripted service: requests, numbering, refills, the search, and which empty or
// failed answers show the "no record" notice.
#include <gtest/gtest.h>

#include "menus_fixture.h"

namespace ludo::testing {
namespace {

using Strings = std::vector<std::string>;

// The direct member panel and the level income panel both request this path, so a test scripts the
// answer that suits the panel it is about to open.
constexpr const char* kDirect = "/api/MyTeam/BindDirectMembers";
constexpr const char* kDownline = "/api/MyTeam/GetLeft";
constexpr const char* kLevels = "/api/MyTeam/LevelCountList";
constexpr const char* kGames = "/api/MyTeam/GameDetails";

// The two raw strings join into one JSON text. The second id is in lower case for the search test,
// and package and mobile are each present on one member only, so rows must also fill when such
// keys are absent.
constexpr const char* kThreeMembers =
    R"({"m":[{"user_id":"LD1001","name":"Ravi","package":"Gold"},{"user_id":"ld1002","name":"Mina"},)"
    R"({"user_id":"LD2003","name":"Omar","mobile":"9876543210"}]})";

class TeamPanelsTest : public TeamMenusFixture {};

TEST_F(TeamPanelsTest, DirectMembersAreNumberedBehindTheHeadsAndAShowingAgainRefills) {
  stub.On(kDirect, kThreeMembers);
  stub.On(kDownline, R"({"l":[]})");
  OpenMenus();
  OpenPanelFor("DirectMemberPanel", kDirect);
  EXPECT_EQ(Column("DirectMembers", "Badge"), (Strings{"1", "2", "3"}));
  EXPECT_EQ(Column("DirectMembers", "UserIdText"), (Strings{"LD1001", "ld1002", "LD2003"}));
  EXPECT_EQ(Column("DirectMembers", "Title"), (Strings{"Ravi", "Mina", "Omar"}));
  EXPECT_EQ(Find("DirectMembersList")->child(0)->name(), "DirectMembersHeads") << "the first child stays";

  const auto seen = stub.SeenAt(kDirect);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().Param("userid"), kMember) << "the member name arrives whole after percent-decoding";
  EXPECT_EQ(seen.back().Header("SecretKey"), kKey);
  EXPECT_EQ(seen.back().Header("Authorization"), std::string("Bearer ") + kToken);
  // Counting the key tells a parameter sent without a value from one left out altogether.
  EXPECT_TRUE(seen.back().params.count("record")) << "record is sent, empty";

  // Visiting another panel makes the second showing a real refill. The empty downline list raises
  // no notice of its own, so the last check below starts from a clear screen.
  OpenPanelFor("DownlinePanel", kDownline);
  OpenPanelFor("DirectMemberPanel", kDirect);
  EXPECT_EQ(RowCount("DirectMembers"), 3u) << "three rows, not six";
  EXPECT_FALSE(NoRecordShown());
}

TEST_F(TeamPanelsTest, SearchShowsMatchingMemberIdsInExactCaseAndLeavesTheHeads) {
  stub.On(kDirect, kThreeMembers);
  OpenMenus();
  OpenPanelFor("DirectMemberPanel", kDirect);
  // The cases run in order on the same rows. Each non-empty search looks at the hidden rows too:
  // "LD" hides ld1002, and "100" brings it back while hiding LD2003. The empty search comes after
  // "ZZ", so no row is showing when it runs.
  const struct {
    const char* text;
    Strings shown;
  } cases[] = {
      {"LD", {"LD1001", "LD2003"}},  // case matters: ld1002 is not found
      {"100", {"LD1001", "ld1002"}},
      {"ZZ", {}},
      {"", {}},  // an empty search changes nothing: the rows stay as the last search left them
  };
  for (const auto& c : cases) {
    SetField("DirectSearchField", c.text);
    Click("DirectSearchButton");
    EXPECT_EQ(Column("DirectMembers", "UserIdText"), c.shown) << "search '" << c.text << "'";
    EXPECT_TRUE(Find("DirectMembersList")->child(0)->activeSelf()) << "the heads carry no member id";
  }
}

TEST_F(TeamPanelsTest, EmptyOrFailedAnswersOfEachReport) {
  // Good answers come first so that kept rows can be told from emptied ones: three direct members,
  // one downline row and one game. The level count list is never filled, so it stays at 0
  // throughout.
  stub.On(kDirect, kThreeMembers);
  stub.On(kDownline, R"({"l":[{"userID":"LD1001","level":"1","status":"Active"}]})");
  stub.On(kGames, R"({"m":[{"RowNo":"7","name":"Asha","Pool":"40","Status":"Won"}]})");
  OpenMenus();
  OpenPanelFor("DirectMemberPanel", kDirect);
  OpenPanelFor("DownlinePanel", kDownline);
  // The downline answer holds no row number, so this 1 is counted by the client, unlike the 7 that
  // comes from RowNo below.
  EXPECT_EQ(Column("Downline", "Badge"), Strings{"1"});
  OpenPanelFor("GameDetailsPanel", kGames);
  EXPECT_EQ(Column("GameDetails", "Badge"), Strings{"7"}) << "games carry the service's numbers";
  EXPECT_EQ(Column("GameDetails", "Tag"), Strings{"Won"});

  // The field rowsAfter is the count once this answer and those before it have been handled, so
  // reordering or adding cases can change what later ones expect.
  const struct {
    const char* panel;
    const char* path;
    const char* list;
    int status;
    const char* body;
    bool notice;
    std::size_t rowsAfter;
  } cases[] = {
      {"DirectMemberPanel", kDirect, "DirectMembers", 200, R"({"m":[]})", true, 3},   // rows stay
      {"DirectMemberPanel", kDirect, "DirectMembers", 500, R"({"m":[]})", true, 3},   // an HTTP error
      {"DirectMemberPanel", kDirect, "DirectMembers", 200, "<html>", true, 3},        // not JSON
      {"DirectMemberPanel", kDirect, "DirectMembers", 200, R"({"x":1})", true, 3},    // no list
      {"DownlinePanel", kDownline, "Downline", 200, R"({"l":[]})", false, 0},        // emptied quietly
      {"GameDetailsPanel", kGames, "GameDetails", 200, R"({"m":[]})", true, 1},      // notice, rows stay
      {"LevelCountPanel", kLevels, "LevelCounts", 200, "not json", false, 0},        // unreadable: quiet
      {"LevelCountPanel", kLevels, "LevelCounts", 503, R"({"message":"x"})", true, 0},
  };
  for (const auto& c : cases) {
    // The path is scripted again before the panel opens, so the request made on opening gets this
    // case's answer.
    stub.On(c.path, c.body, c.status);
    OpenPanelFor(c.panel, c.path);
    EXPECT_EQ(NoRecordShown(), c.notice) << c.panel << " " << c.status << " " << c.body;
    EXPECT_EQ(RowCount(c.list), c.rowsAfter) << c.panel << " " << c.status << " " << c.body;
    // A notice left up would make the next quiet case, such as the empty downline, look as if it
    // had raised one.
    if (NoRecordShown()) DismissNotice();
  }
}

TEST_F(TeamPanelsTest, LevelCountsShowTheFirstFiveLevelsAndLevelIncomeItsOwnKeys) {
  // The first five values all differ, so a swapped column shows up, and levels six to ten hold a 1
  // that none of the five columns may display.
  stub.On(kLevels,
          R"({"m":[{"uid":"LD1001","Level1":"3","Level2":"9","Level3":"27","Level4":"81","Level5":"243",)"
          R"("Level6":"1","Level7":"1","Level8":"1","Level9":"1","Level10":"1"}]})");
  // Same path as the direct members but other keys: fromName becomes the title, income the tag and
  // level the level text.
  stub.On(kDirect, R"({"m":[{"userID":"LD1001","fromName":"Ravi","income":"2.50","level":"1"}]})");
  OpenMenus();
  OpenPanelFor("LevelCountPanel", kLevels);
  EXPECT_EQ(Column("LevelCounts", "Title"), Strings{"LD1001"});
  Strings levels;
  // With no row showing, at(0) throws and fails the test instead of reading past the end.
  for (int i = 1; i <= 5; ++i) levels.push_back(Column("LevelCounts", "Level" + std::to_string(i) + "Text").at(0));
  EXPECT_EQ(levels, (Strings{"3", "9", "27", "81", "243"}));

  OpenPanelFor("LevelIncomePanel", kDirect);
  EXPECT_EQ(Column("LevelIncome", "Title"), Strings{"Ravi"});
  EXPECT_EQ(Column("LevelIncome", "Tag"), Strings{"2.50"});
  EXPECT_EQ(Column("LevelIncome", "LevelText"), Strings{"1"});
}

}  // namespace
}  // namespace ludo::testing
