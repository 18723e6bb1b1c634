// The lobby's leaderboard: the request with its spinner, rows rebuilt best first from each answer, the member
// pictures fetched from their addresses, and one set of rows per answer after re-entering the lobby.
#include <gtest/gtest.h>

#include "client/lobby/leader_board_item_list.h"
#include "client/platform/image.h"
#include "client/platform/temp_folder.h"
#include "client/platform/texture.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

// Drives the lobby's leaderboard by sending answers from the scripted peer and reading the scene
// back. SetUp enters the lobby, Row writes a record as JSON text, AnswerBoard packs such texts
// into a "LeaderBoard" answer, and Rows turns the visible rows into strings to compare. An answer
// opens the list by itself, so the tests that look at rows do not press the button first.
class LeaderboardTest : public LobbyFixture {
 protected:
  void SetUp() override { EnterLobby(); }

  // The strings are pasted in unescaped, so a quote or backslash in them would break the JSON.
  static std::string Row(const std::string& name, int amount, const std::string& profile = "") {
    return R"({"username":"","name":")" + name + R"(","profile":")" + profile + R"(","amount":)" +
           std::to_string(amount) + R"(,"totalGames":12,"gameWon":3})";
  }
  void AnswerBoard(std::vector<std::string> rows) {
    protocol::ParamObject o = Status(true);
    o.PutUtfStringArray("user", std::move(rows));
    Answer("LeaderBoard", o);
  }
  // The rows on screen, top to bottom, as "rank name amount".
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    Node* list = Find("LeaderboardList");
    // A missing list gives a marker instead of an empty result, so it cannot pass for a board
    // without rows.
    if (list == nullptr) return {"<no list>"};
    // Starts at 1 because child 0 is the column heads, which stay through a rebuild.
    for (std::size_t i = 1; i < list->childCount(); ++i) {
      auto* item = list->child(i)->GetComponent<LeaderBoardItemList>();
      if (item && list->child(i)->activeInHierarchy())
        out.push_back(std::to_string(item->index()) + " " + item->name() + " " + std::to_string(item->amount()));
    }
    return out;
  }
};

TEST_F(LeaderboardTest, PressShowsTheSpinnerAndAsksTheServer) {
  Click("LeaderboardButton");
  EXPECT_TRUE(SpinnerShown());
  AwaitRequest("LeaderBoard");
  AnswerBoard({Row("Asha", 12500)});
  EXPECT_FALSE(SpinnerShown());
  EXPECT_TRUE(Shown("LeaderboardPanel"));
  Click("CloseLeaderboardButton");
  EXPECT_FALSE(Shown("LeaderboardPanel"));
}

TEST_F(LeaderboardTest, EachAnswerRebuildsTheRowsBestFirstUnderTheColumnHeads) {
  AnswerBoard({Row("Asha", 12500), Row("Ravi", 9800), Row("Meera", 7200)});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Asha 12500", "2 Ravi 9800", "3 Meera 7200"}));
  EXPECT_EQ(TextOf("IndexText"), "1");
  EXPECT_EQ(TextOf("NameText"), "Asha");
  EXPECT_EQ(TextOf("AmountText"), "12500");

  // The rank follows the place in the answer: the unreadable text keeps place 2, so Dev is 3
  // although two rows are shown.
  AnswerBoard({Row("Zoya", 3100), "not a record", Row("Dev", 1500)});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1 Zoya 3100", "3 Dev 1500"})) << "a row that is no record is skipped";

  AnswerBoard({});
  EXPECT_TRUE(Rows().empty());
  ASSERT_NE(Find("ColumnHeads"), nullptr) << "the container's first child stays";
}

TEST_F(LeaderboardTest, AfterReenteringTheLobbyOneAnswerBuildsOneSetOfRows) {
  ReenterLobby();
  ReenterLobby();
  // A listener left behind by a hidden lobby would handle this answer as well.
  AnswerBoard({Row("Asha", 12500), Row("Ravi", 9800)});
  EXPECT_EQ(Rows().size(), 2u);
}

TEST_F(LeaderboardTest, RowPictureComesFromTheProfileAddress) {
  TempFolder folder;
  Texture picture(24, 16);
  const std::string file = (folder / "asha.png").string();
  ASSERT_TRUE(picture.SavePng(file));
  AnswerBoard({Row("Asha", 12500, "file://" + file), Row("Ravi", 9800)});
  Node* list = Find("LeaderboardList");
  ASSERT_EQ(list->childCount(), 3u);
  auto* withPicture = list->child(1)->FindChild("PlayerImage")->GetComponent<Image>();
  auto* without = list->child(2)->FindChild("PlayerImage")->GetComponent<Image>();
  const Texture* placeholder = without->sprite().texture.get();
  // The picture arrives in a later frame, through the HTTP poll in the fixture's frame hook; the
  // row without an address shows what the image holds until then.
  ASSERT_TRUE(PumpUntil([&] { return withPicture->sprite().texture.get() != placeholder; }));
  EXPECT_EQ(withPicture->sprite().texture->width(), 24);
  EXPECT_EQ(withPicture->sprite().texture->height(), 16);
  EXPECT_EQ(without->sprite().texture.get(), placeholder) << "no address keeps the picture";
}

}  // namespace
}  // namespace ludo::testing
