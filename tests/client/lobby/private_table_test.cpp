// The private-table screen over the lobby: the fee stepper, the creation's "JoinTable" (always four players,
// private) with its answer, the join by code with its answer, and the requests that get no answer.
#include <gtest/gtest.h>

#include "client/lobby/private_table.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

// Works the private-table screen from the lobby, with the test giving the server's answers.
// Creating a table sends "JoinTable" and joining by code sends "JoinPrivateTable"; an accepted
// answer to either puts the room name in ZoneManager::gameRoom and leads to the "Tournament"
// scene. SetUp enters the lobby, answers its detail request and opens the screen, so each test
// starts with the stepper at its lowest fee. A create press disables its button until the answer
// arrives or the screen is shown again, and several tests turn on that pending state.
class PrivateTableTest : public LobbyFixture {
 protected:
  void SetUp() override {
    EnterLobby();
    AnswerDetail(5000, 0, 0, 0);
    // The guard keeps a scene already registered under this name. Otherwise an empty one is
    // enough, as the tests look only at the active scene's name.
    if (!Engine::HasScene("Tournament")) Engine::RegisterScene("Tournament", [](Node&) {});
    Click("PrivateButton");
  }

  std::string Fee() { return TextOf("PrivateEntryFeeAmount"); }
  Button* Create() { return ButtonOf("CreatePrivateTableButton"); }
  void Press(const std::string& name, int times) {
    for (int i = 0; i < times; ++i) Click(name);
  }
  // Empty arguments leave their key out altogether instead of sending an empty string, so a
  // refusal carries no "gamename".
  static pr::ParamObject JoinAnswer(bool status, const std::string& room, const std::string& message = "") {
    pr::ParamObject o;
    o.PutBool("status", status);
    if (!room.empty()) o.PutUtfString("gamename", room);
    if (!message.empty()) o.PutUtfString("message", message);
    return o;
  }
  std::string WarningText() { return Shown("PrivateWarningPopUp") ? TextOf("PrivateWarningPopUpText") : "<none>"; }
};

TEST_F(PrivateTableTest, FeeStepsBy500Between500And10000AndRestartsAt500WhenShownAgain) {
  EXPECT_EQ(Fee(), "500");
  Click("PrivateMinusButton");
  EXPECT_EQ(Fee(), "500");
  // 500 plus 18 steps of 500 is 9500, one step short of the upper limit. Going down, 10000 less 18
  // steps leaves 1000, one step above the lower limit. Each limit is then pressed once more to
  // show that the fee stays there.
  Press("PrivatePlusButton", 18);
  EXPECT_EQ(Fee(), "9500");
  Click("PrivatePlusButton");
  EXPECT_EQ(Fee(), "10000");
  Click("PrivatePlusButton");
  EXPECT_EQ(Fee(), "10000");
  Press("PrivateMinusButton", 18);
  EXPECT_EQ(Fee(), "1000");
  Click("PrivateMinusButton");
  EXPECT_EQ(Fee(), "500");
  Click("PrivateMinusButton");
  EXPECT_EQ(Fee(), "500");
  // Moves the fee to 1500 so that the return to 500 can be seen.
  Press("PrivatePlusButton", 2);
  Click("ClosePrivateTableButton");
  Click("PrivateButton");
  EXPECT_EQ(Fee(), "500");
}

TEST_F(PrivateTableTest, CreationAsksForFourPrivateSeatsWhateverCountWasChosenAndWaitsForItsAnswer) {
  UserData::totalPlayer = TotalPlayer::TWO;  // chosen on the table screen before
  Click("Color_BLUE");
  // Three steps from 500 give the 2000 expected in the request and still on display after the
  // refusal.
  Press("PrivatePlusButton", 3);
  Click("CreatePrivateTableButton");
  EXPECT_FALSE(Create()->interactable());
  const pr::ParamObject p = AwaitRequest("JoinTable").params;
  // Types are checked besides values because they are part of the message: the count travels as an
  // int, the fee as a double.
  EXPECT_EQ(p.TypeOfKey("totalPlayer"), pr::ValueType::kInt);
  EXPECT_EQ(p.GetInt("totalPlayer"), 4);
  EXPECT_EQ(p.TypeOfKey("entryFee"), pr::ValueType::kDouble);
  EXPECT_EQ(p.GetDouble("entryFee"), 2000.0);
  EXPECT_EQ(p.TypeOfKey("isPrivate"), pr::ValueType::kBool);
  EXPECT_TRUE(p.GetBool("isPrivate"));
  EXPECT_EQ(p.GetDouble("version"), 1.0);
  ClientBarrier();
  const auto writes = peer.ReceivedOf<pr::SetUserVariables>();
  ASSERT_EQ(writes.size(), 1u) << "the member's match variables go out before the creation";
  // The colour picked above, BLUE, is written as 2 and comes first among the variables.
  EXPECT_EQ(writes[0].variables.front(), (pr::UserVariable{"color", 2}));

  Settle();
  EXPECT_FALSE(Create()->interactable()) << "still waiting";
  // A refused creation shows the server's own message, frees the button and keeps the chosen fee,
  // so the player can try again directly.
  Answer("JoinTable", JoinAnswer(false, "", "Your balance is below the entry fee."));
  EXPECT_TRUE(Create()->interactable());
  EXPECT_EQ(WarningText(), "Your balance is below the entry fee.");
  EXPECT_EQ(Fee(), "2000");
  Click("PrivateWarningPopUpOk");

  Click("CreatePrivateTableButton");
  AwaitRequest("JoinTable");
  Answer("JoinTable", JoinAnswer(true, "private-4-2000-7"));
  EXPECT_EQ(ZoneManager::gameRoom, "private-4-2000-7");
  // The room name is set as soon as the answer is handled, but the new scene is active only after
  // a frame.
  Frame();
  EXPECT_EQ(engine().activeScene(), "Tournament");
}

TEST_F(PrivateTableTest, AJoinTableAnswerItDidNotAskForIsNotItsToHandle) {
  // A known earlier value makes an unwanted write visible; an empty name would not tell as much.
  ZoneManager::gameRoom = "room of before";
  Answer("JoinTable", JoinAnswer(true, "someone else's"));  // no creation sent
  EXPECT_EQ(ZoneManager::gameRoom, "room of before");
  Click("CreatePrivateTableButton");
  AwaitRequest("JoinTable");
  // Closed with the creation still pending, so the answer below, though accepted and asked for,
  // finds the screen hidden.
  Click("ClosePrivateTableButton");
  Answer("JoinTable", JoinAnswer(true, "private-4-500-1"));
  EXPECT_EQ(ZoneManager::gameRoom, "room of before") << "the screen is hidden";
  EXPECT_EQ(engine().activeScene(), "Lobby");
  Click("PrivateButton");
  EXPECT_TRUE(Create()->interactable()) << "showing the screen again frees the button";
}

TEST_F(PrivateTableTest, AnEmptyCodeSendsNothingAndARefusalSaysTableNotFound) {
  Click("JoinPrivateTableButton");
  // Gives a request time to show up before the record is checked for being empty.
  Settle();
  EXPECT_TRUE(Requests("JoinPrivateTable").empty());
  EXPECT_EQ(WarningText(), "<none>") << "an empty code does nothing";

  Fill("JoinCodeField", "K7PX3M");
  Click("JoinPrivateTableButton");
  EXPECT_EQ(AwaitRequest("JoinPrivateTable").params.GetUtfString("code"), "K7PX3M");
  // The answer gives a different reason on purpose: unlike a creation, a join by code has one
  // fixed text for a refusal.
  Answer("JoinPrivateTable", JoinAnswer(false, "", "The table is full."));
  EXPECT_EQ(WarningText(), "Table not found!") << "the server's own text is not shown";
  EXPECT_EQ(engine().activeScene(), "Lobby");
  Click("PrivateWarningPopUpOk");

  // Pressed again without filling the field, which works because the code survives the refusal; an
  // empty field would send nothing.
  Click("JoinPrivateTableButton");
  AwaitRequest("JoinPrivateTable");
  Answer("JoinPrivateTable", JoinAnswer(true, "private-4-500-3"));
  EXPECT_EQ(ZoneManager::gameRoom, "private-4-500-3");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Tournament");
}

// A friend's invitation pasted whole gives the code it ends with; any other text travels as typed.
TEST_F(PrivateTableTest, APastedInvitationJoinsByItsCode) {
  // The code is taken only when the text opens with the whole invitation. The space before a bare
  // code is kept, and a text without the first sentence comes back complete. The wording matches
  // what Sharing::PrivateTableText is tested to produce, so the two have to change together.
  EXPECT_EQ(PrivateTable::CodeOf("I challenge you in Ludo game. This is the private table codeK7PX3M"), "K7PX3M");
  EXPECT_EQ(PrivateTable::CodeOf(" K7PX3M"), " K7PX3M");
  EXPECT_EQ(PrivateTable::CodeOf("This is the private table codeK7PX3M"), "This is the private table codeK7PX3M");
  Fill("JoinCodeField", "I challenge you in Ludo game. This is the private table codeK7PX3M");
  Click("JoinPrivateTableButton");
  EXPECT_EQ(AwaitRequest("JoinPrivateTable").params.GetUtfString("code"), "K7PX3M");
  Answer("JoinPrivateTable", JoinAnswer(true, "private-4-500-3"));
  EXPECT_EQ(ZoneManager::gameRoom, "private-4-500-3");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Tournament");
}

TEST_F(PrivateTableTest, RequestsThatCannotGoOutFreeTheButtonAndSaySo) {
  SFS::Logout();
  // The logout finishes only while the client is pumped, and until then a request could still go
  // out.
  ASSERT_TRUE(PumpUntil([] { return !SFS::userLoggedIn(); }));
  Click("CreatePrivateTableButton");
  // Checked right after the click with no pumping between: the failure to send is handled within
  // the press itself.
  EXPECT_TRUE(Create()->interactable());
  EXPECT_EQ(WarningText(), "The table could not be joined. Check your connection and try again.");
  Click("PrivateWarningPopUpOk");
  // The code must not be empty here, or the press would end before trying to send and no warning
  // would appear.
  Fill("JoinCodeField", "K7PX3M");
  Click("JoinPrivateTableButton");
  EXPECT_EQ(WarningText(), "The table could not be joined. Check your connection and try again.");
}

}  // namespace
}  // namespace ludo::testing
