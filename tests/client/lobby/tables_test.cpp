// The table screen over the lobby: the fee stepper, the rows of each player count, the row choice with its
// user variables, and "JoinTable" with its wire types, the disabled join button and the answers.
#include <gtest/gtest.h>

#include "client/core/common_data.h"
#include "client/lobby/game_table_item_list.h"
#include "client/lobby/get_tables.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

// Each test begins in the lobby with a balance of 1200 and the table screen already open. It
// presses nodes by name, reads the labels back and plays the server itself. A join therefore runs
// as press, AwaitRequest, then AnswerJoin, and the button is checked on both sides of the answer.
// Rows has to run before a row can be pressed, because it hands out the names.
class TablesTest : public LobbyFixture {
 protected:
  void SetUp() override {
    EnterLobby();
    AnswerDetail(1200, 0, 0, 0);
    Click("OnlineButton");
  }

  std::string Fee() { return TextOf("EntryFeeAmount"); }
  Button* Join() { return ButtonOf("JoinTableButton"); }
  void Press(const std::string& name, int times) {
    for (int i = 0; i < times; ++i) Click(name);
  }
  // The rows on screen, named Row1, Row2, ... so that a press can reach one of them.
  std::vector<GameTableItemList*> Rows() {
    // The rows are named afresh on each call and the pointers belong to the list as it stands, so
    // call this again after another player count has been chosen.
    std::vector<GameTableItemList*> out;
    Node* list = Find("TablesList");
    if (list == nullptr) return out;
    // Child 0 is the hint, which is no row. Starting at 1 also leaves the loop unentered for an
    // empty container.
    for (std::size_t i = 1; i < list->childCount(); ++i)
      if (auto* row = list->child(i)->GetComponent<GameTableItemList>(); row && list->child(i)->activeInHierarchy()) {
        // The number comes from the rows collected so far and not from i, so a hidden child leaves
        // no gap: the second visible row is Row2 wherever it sits.
        list->child(i)->name("Row" + std::to_string(out.size() + 1));
        out.push_back(row);
      }
    return out;
  }
  std::vector<pr::SetUserVariables> VariableWrites() {
    // The barrier lets what the client has already sent reach the peer before it is read. The
    // result covers the whole test so far, so a caller compares totals and not new arrivals.
    ClientBarrier();
    return peer.ReceivedOf<pr::SetUserVariables>();
  }
  void AnswerJoin(bool status, const std::string& message, const std::string& room = "") {
    pr::ParamObject o;
    o.PutBool("status", status);
    // An empty message or room leaves its key out altogether, so AnswerJoin(false, "") is an
    // answer without "message", not one with an empty text.
    if (!message.empty()) o.PutUtfString("message", message);
    if (!room.empty()) o.PutUtfString("gamename", room);
    Answer("JoinTable", o);
  }
};

TEST_F(TablesTest, FeeStepsBy500Between500And10000AndRestartsAt500WhenShownAgain) {
  Click("Players_2");
  EXPECT_EQ(Fee(), "500");
  Click("MinusButton");
  EXPECT_EQ(Fee(), "500") << "minus below 1000 does nothing";
  // 500 plus 18 steps of 500 is 9500, the last fee from which plus still works.
  Press("PlusButton", 18);
  EXPECT_EQ(Fee(), "9500");
  Click("PlusButton");
  EXPECT_EQ(Fee(), "10000");
  Click("PlusButton");
  EXPECT_EQ(Fee(), "10000") << "plus above 9500 does nothing";
  // 10000 less 18 steps of 500 is 1000, the last fee from which minus still works.
  Press("MinusButton", 18);
  EXPECT_EQ(Fee(), "1000");
  Click("MinusButton");
  EXPECT_EQ(Fee(), "500");

  // Raises the fee to 2000, so that the 500 read after reopening can only come from a restart.
  Press("PlusButton", 3);
  Click("CloseTablesButton");
  Click("OnlineButton");
  EXPECT_TRUE(Shown("TablesMain")) << "the screen opens at the choice of colour and count";
  Click("Players_4");
  EXPECT_EQ(Fee(), "500");
  EXPECT_EQ(GetTables::instance()->currentEntryAmount, 500);
}

TEST_F(TablesTest, JoinSendsCountAsIntFeeAndVersionAsDoublesAndWaitsForTheAnswer) {
  Click("Color_GREEN");
  Click("Players_4");
  // Two steps above 500 give the 1500 expected in the request and again after the refusal.
  Press("PlusButton", 2);
  Click("JoinTableButton");
  EXPECT_FALSE(Join()->interactable()) << "disabled from the request until the answer";

  const pr::ExtensionRequest request = AwaitRequest("JoinTable");
  const pr::ParamObject& p = request.params;
  // The type of each key is checked beside its value, since a count sent as a double or a fee sent
  // as an int would be a different message on the wire.
  EXPECT_EQ(p.TypeOfKey("totalPlayer"), pr::ValueType::kInt);
  EXPECT_EQ(p.GetInt("totalPlayer"), 4);
  EXPECT_EQ(p.TypeOfKey("entryFee"), pr::ValueType::kDouble);
  EXPECT_EQ(p.GetDouble("entryFee"), 1500.0);
  EXPECT_EQ(p.TypeOfKey("isPrivate"), pr::ValueType::kBool);
  EXPECT_FALSE(p.GetBool("isPrivate"));
  EXPECT_EQ(p.TypeOfKey("version"), pr::ValueType::kDouble);
  EXPECT_EQ(p.GetDouble("version"), 1.0);
  // The member's match variables go out before the join, in their order.
  const auto writes = VariableWrites();
  // All three variables travel in one write, and comparing the vectors checks their order too.
  // GREEN is sent as 3, its enumerator value 2 plus one.
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].variables, (std::vector<pr::UserVariable>{
                                     {"color", 3}, {"nickname", std::string("Alice")}, {"profile", std::string()}}));

  // Gives the client time to free the button wrongly on its own before the answer is sent.
  Settle();
  EXPECT_FALSE(Join()->interactable()) << "still waiting";
  AnswerJoin(false, "Your balance is below the entry fee.");
  EXPECT_TRUE(Join()->interactable());
  EXPECT_TRUE(Shown("TablesWarningPopUp"));
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), "Your balance is below the entry fee.");
  EXPECT_EQ(Fee(), "1500") << "a refusal keeps the fee";
  Click("TablesWarningPopUpOk");
  // The text of the first refusal is still in the label here, so reading an empty text afterwards
  // proves that this answer replaced it.
  AnswerJoin(false, "");
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), "") << "a refusal without a message shows an empty text";
}

TEST_F(TablesTest, ThreePlayersTravelAsMinusOneAndTheRefusalIsShown) {
  Click("Players_2");
  // Assigned after the count is pressed, so that this is the value in place when the join reads
  // it.
  UserData::totalPlayer = TotalPlayer::THREE;  // left by a three-seat local match
  Click("JoinTableButton");
  EXPECT_EQ(AwaitRequest("JoinTable").params.GetInt("totalPlayer"), -1);
  AnswerJoin(false, "Tables are for 2 or 4 players.");
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), "Tables are for 2 or 4 players.");
}

TEST_F(TablesTest, AnAcceptedJoinKeepsTheRoomAndLoadsTheMatchScene) {
  // An empty scene is enough because only the active scene's name is checked. The guard keeps a
  // scene already registered under that name.
  if (!Engine::HasScene("Tournament")) Engine::RegisterScene("Tournament", [](Node&) {});
  Click("Players_2");
  Click("JoinTableButton");
  AwaitRequest("JoinTable");
  AnswerJoin(true, "", "table-2-500-1");
  EXPECT_EQ(ZoneManager::gameRoom, "table-2-500-1");
  // The room is checked straight after the answer, but the scene only after one more frame has
  // run.
  Frame();
  EXPECT_EQ(engine().activeScene(), "Tournament");
}

TEST_F(TablesTest, AnAnswerWhileTheScreenIsHiddenIsNotItsToHandle) {
  // Differs from the room in the answer, so finding it unchanged shows that the hidden screen
  // stored nothing.
  ZoneManager::gameRoom = "room of before";
  Click("Players_2");
  Click("JoinTableButton");
  AwaitRequest("JoinTable");
  Click("CloseTablesButton");
  AnswerJoin(true, "", "table-2-500-1");
  EXPECT_EQ(ZoneManager::gameRoom, "room of before");
  EXPECT_EQ(engine().activeScene(), "Lobby");
}

TEST_F(TablesTest, ARefusalThatAlsoFailsTheRequestShowsTheServersMessage) {
  Click("Players_2");
  Click("JoinTableButton");
  AwaitRequest("JoinTable");
  // Built by hand because AnswerJoin has no "dbResult", the key that marks the request itself as
  // failed.
  pr::ParamObject refusal;  // as the server itself refuses a command it does not know
  refusal.PutBool("status", false);
  refusal.PutBool("dbResult", false);
  refusal.PutUtfString("message", "Unknown command JoinTable");
  Answer("JoinTable", refusal);
  EXPECT_TRUE(Join()->interactable());
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), "Unknown command JoinTable");
}

TEST_F(TablesTest, ShowingTheScreenAgainWhileAJoinWaitsFreesTheButton) {
  Click("Players_2");
  Click("JoinTableButton");
  // The request is left unanswered on purpose: the button must be freed by showing the screen, not
  // by an answer.
  AwaitRequest("JoinTable");
  Click("CloseTablesButton");
  Click("OnlineButton");
  Click("Players_2");
  EXPECT_TRUE(Join()->interactable());
}

TEST_F(TablesTest, AJoinThatCannotBeSentFreesTheButtonAndSaysSo) {
  SFS::Logout();
  // The logout takes effect only after some pumping. Pressing join earlier could still find the
  // member logged in.
  ASSERT_TRUE(PumpUntil([] { return !SFS::userLoggedIn(); }));
  Click("Players_2");
  Click("JoinTableButton");
  EXPECT_TRUE(Join()->interactable());
  EXPECT_EQ(TextOf("TablesWarningPopUpText"), "The table could not be joined. Check your connection and try again.");
}

TEST_F(TablesTest, RowsOfEachCountReplaceTheLastAndKeepTheHint) {
  Click("Players_2");
  EXPECT_TRUE(Shown("TotalPlayer2"));
  EXPECT_FALSE(Shown("TotalPlayer4"));
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(TextOf("Row1"), "Table : 1");
  EXPECT_EQ(rows[1]->entryText->text(), "Entry Fee : 1000");
  // Two fees of 1000 make 2000, and the winning shown is nine tenths of that.
  EXPECT_EQ(rows[1]->winningText->text(), "Winning: 1800");
  EXPECT_EQ(rows[1]->sizeText->text(), "Max Player :2");
  EXPECT_EQ(rows[1]->idText->text(), "Id: T2-1000");

  // The list replaces the choice panel, so the other count can be pressed only after going back.
  Click("TablesBackButton");
  Click("Players_4");
  EXPECT_TRUE(Shown("TotalPlayer4"));
  // The earlier pointers belong to rows that are gone by now, so the vector is filled anew before
  // use.
  rows = Rows();
  ASSERT_EQ(rows.size(), 5u) << "the two-player rows are gone";
  EXPECT_EQ(rows[0]->sizeText->text(), "Max Player :4");
  EXPECT_EQ(rows[0]->winningText->text(), "Winning: 1800");
  EXPECT_EQ(rows[0]->tableNum->text(), "") << "only two-player rows are numbered";
  EXPECT_TRUE(Shown("TablesHint")) << "the container's first child stays";
}

TEST_F(TablesTest, ARowTheBalanceDoesNotCoverSaysInsufficientFundAndSetsNothing) {
  Click("Color_BLUE");
  Click("Players_2");
  // Called only for the names it gives; without it there is no Row2 to press.
  Rows();
  Click("Row2");  // 1000 of a balance of 1200: affordable
  auto writes = VariableWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].variables[0], (pr::UserVariable{"color", 2}));
  EXPECT_EQ(Fee(), "1000") << "the row's fee is the one the join sends";

  Click("Row3");  // 2500
  EXPECT_TRUE(Shown("TablesMessagePopUp"));
  EXPECT_EQ(TextOf("TablesMessagePopUpText"), "Insufficient fund");
  // Still the one write made for Row2, since the count runs over the whole test.
  EXPECT_EQ(VariableWrites().size(), 1u) << "no user variable for a row the member may not take";
  EXPECT_EQ(Fee(), "1000");
  EXPECT_TRUE(Requests("JoinTable").empty()) << "choosing a row sends no join";
}

// gameRoom is static and would carry over into the next test if ResetAll did not clear it.
TEST(ZoneManagerReset, TheRoomOfAnAcceptedJoinDoesNotOutliveItsTest) {
  ZoneManager::gameRoom = "table-2-500-1";
  StaticState::ResetAll();
  EXPECT_EQ(ZoneManager::gameRoom, "");
}

TEST(TableNumbers, WireCountsAndColourIndices) {
  const struct {
    TotalPlayer count;
    int wire;
  } counts[] = {{TotalPlayer::TWO, 2}, {TotalPlayer::THREE, -1}, {TotalPlayer::FOUR, 4}};
  for (const auto& c : counts) EXPECT_EQ(GetTables::GetPlayer(c.count), c.wire);

  CommonData table;
  // The members of CommonData look colours up in this table, so it must be filled first. The
  // static GetColorIndex needs no table.
  table.tokenColorData = CommonData::StandardColors();
  // Enumerator values 0 to 3 stand for indices 1 to 4, and both lookups and the way back must
  // agree on that.
  for (int i = 0; i < 4; ++i) {
    const auto colour = static_cast<TokenColor>(i);
    EXPECT_EQ(GetTables::GetColorIndex(colour), i + 1);
    EXPECT_EQ(table.getColorIndex(colour), i + 1);
    EXPECT_EQ(table.getColor(i + 1), colour);
  }
  EXPECT_EQ(GetTables::GetColorIndex(static_cast<TokenColor>(7)), -1);
  EXPECT_EQ(table.getColor(9), TokenColor::RED) << "an unknown index gives RED";
  // Two entries share BLUE and none has RED, which covers a duplicate and a missing colour with
  // one table.
  table.tokenColorData = {{TokenColor::BLUE, {}, 5}, {TokenColor::BLUE, {}, 6}};
  EXPECT_EQ(table.getColorIndex(TokenColor::BLUE), 5) << "the first entry of a colour wins";
  EXPECT_EQ(table.getColorIndex(TokenColor::RED), -1);
  EXPECT_EQ(table.tokenColor(TokenColor::RED), nullptr);
}

}  // namespace
}  // namespace ludo::testing
