// The tournament screen over the lobby: the list rebuilt from "GetTournament" (one row per key ignoring case),
// each row's labels and countdown, the join's refusals on the client, "JoinTournament" and its answers.
#include <gtest/gtest.h>

#include "client/lobby/loader.h"
#include "client/lobby/tournament_item.h"
#include "client/net/sfs_config.h"
#include "client/platform/engine.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

namespace pr = protocol;

// One element of the answer's "data", as the server writes it.
std::string Tournament(const std::string& key, int startTimeRemaining, int entryFee,
                       const std::string& joinedPlayers = "[]") {
  // The key is inserted without escaping, so it must hold no quote or backslash. joinedPlayers is
  // raw JSON and needs its own brackets.
  return R"({"key":")" + key + R"(","startTimeRemaining":)" + std::to_string(startTimeRemaining) +
         R"(,"entryFee":)" + std::to_string(entryFee) +
         R"(,"totalPlayer":4,"totalWinner":3,"winAmount":[500,300,200],"isRunning":false,"joinedPlayers":)" +
         joinedPlayers + "}";
}

// Each test begins in the lobby with a balance of 1000 and the tournament screen open, which has
// already asked for its list. AnswerList supplies the rows, Rows names their join buttons, and a
// press on one leads either to a notice or to a request that JoinAnswer settles. A join button
// cannot be reached by name until Rows has run.
class TournamentTest : public LobbyFixture {
 protected:
  void SetUp() override {
    EnterLobby();
    AnswerDetail(1000, 0, 0, 0);
    if (!Engine::HasScene("Tournament")) Engine::RegisterScene("Tournament", [](Node&) {});
    Click("TournamentButton");
  }

  void AnswerList(const std::vector<std::string>& details) {
    // The list travels as an array of strings, each holding the JSON text of one tournament, which
    // is why a test can slip in a broken element.
    pr::ParamObject o;
    o.PutUtfStringArray("data", details);
    Answer("GetTournament", o);
  }
  // The rows on screen, named Row1, Row2, ... so that a press can reach one of them.
  std::vector<TournamentItem*> Rows() {
    std::vector<TournamentItem*> out;
    Node* list = Find("TournamentsList");
    if (list == nullptr) return out;
    // Child 0 is the hint and is passed over.
    for (std::size_t i = 1; i < list->childCount(); ++i)
      if (auto* row = list->child(i)->GetComponent<TournamentItem>(); row && list->child(i)->activeInHierarchy()) {
        // Names the join button and not the row, since the button is what gets pressed. Numbers
        // follow the visible rows from 1.
        row->join->node()->name("Join" + std::to_string(out.size() + 1));
        out.push_back(row);
      }
    return out;
  }
  static pr::ParamObject JoinAnswer(bool status, const std::string& room, const std::string& message) {
    pr::ParamObject o;
    // The outcome is written under both "status" and "s", so the two cannot disagree in these
    // tests.
    o.PutBool("status", status);
    o.PutUtfString("gamename", room);
    o.PutBool("s", status);
    o.PutUtfString("m", message);
    return o;
  }
};

TEST_F(TournamentTest, OpeningAsksForTheListAndEachAnswerRebuildsIt) {
  EXPECT_EQ(AwaitRequest("GetTournament").params.Size(), 0u);
  AnswerList({Tournament("Evening Cup", 125, 500), Tournament("Night Cup", 7500, 1000)});
  auto rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->name, "Evening Cup");
  EXPECT_EQ(rows[0]->nameText->text(), "Evening Cup");
  // The three bytes are the rupee sign in UTF-8. The literal is split because a hex escape takes
  // in every hex digit after it and would swallow the 500.
  EXPECT_EQ(rows[0]->entryFeeText->text(), "\xE2\x82\xB9" "500");
  EXPECT_EQ(rows[0]->totalPlayerText->text(), "4 Players");
  // The sum of the three prizes: 500 + 300 + 200.
  EXPECT_EQ(rows[0]->totalWinningText->text(), "\xE2\x82\xB9" "1000");
  EXPECT_EQ(rows[0]->totalWinner, 3);
  // One second has gone from the 125 sent: 124 is 2 minutes and 4 seconds.
  EXPECT_EQ(rows[0]->timerText->text(), "02:04");
  // 7499 seconds are 124 minutes and 59 seconds; minutes run past 59 and are not turned into
  // hours.
  EXPECT_EQ(rows[1]->timerText->text(), "124:59");

  Click("RefreshTournamentButton");
  // Counts from the start of the test: one request for opening the screen and one for the refresh.
  EXPECT_EQ(RequestCount("GetTournament"), 2u);
  AnswerList({Tournament("Morning Cup", 60, 500)});
  rows = Rows();
  ASSERT_EQ(rows.size(), 1u) << "the rows of the answer before are gone";
  EXPECT_EQ(rows[0]->name, "Morning Cup");
  AnswerList({});
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Shown("TournamentsHint")) << "the container's first child stays";
}

TEST_F(TournamentTest, TheSameKeyTwiceIgnoringCaseGivesOneRowWithTheLaterRegistrations) {
  // The second element differs in time and fee as well, so the checks can tell which of its values
  // were taken over.
  AnswerList({Tournament("Evening Cup", 300, 500, R"(["bob"])"), Tournament("EVENING cup", 900, 2000, R"(["cora","dan"])")});
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->name, "Evening Cup");
  EXPECT_EQ(rows[0]->entryFee(), 500) << "only the registrations are replaced";
  EXPECT_EQ(rows[0]->joinedPlayers, (std::vector<std::string>{"cora", "dan"}));
}

TEST_F(TournamentTest, AnElementThatIsNoTournamentIsSkipped) {
  // (Text cut inside a character never arrives: the protocol refuses a string that is not UTF-8.)
  AnswerList({"[1,2]", R"({"key":"Cut Cup","entryFee":5)", Tournament("Evening Cup", 300, 500)});
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->name, "Evening Cup");
}

TEST_F(TournamentTest, TheCountdownStopsAtOneSecondAndKeepsItsLastText) {
  AnswerList({Tournament("Quick Cup", 2, 500)});
  // Longer than the two seconds left, so a countdown that ran on would have passed zero by now.
  Frames(90);  // three seconds
  EXPECT_EQ(Rows()[0]->timerText->text(), "00:00");
  EXPECT_EQ(TournamentItem::TimerText(605), "10:05");
  EXPECT_EQ(TournamentItem::TimerText(59), "00:59");
}

TEST_F(TournamentTest, JoinRefusesAMemberRegisteredOrShortOfTheFeeAndOtherwiseSendsTheKey) {
  // The balance is 1000.
  AnswerList({Tournament("Registered", 300, 500, R"(["alice"])"), Tournament("Dear", 300, 1001),
              Tournament("Even", 300, 1000, R"(["Alice"])")});
  Rows();
  Click("Join1");
  EXPECT_EQ(Notice(), "You are in this tournament") << "even with enough balance";
  Click("Join2");
  EXPECT_EQ(Notice(), "Insufficient Amount") << "one unit short";
  EXPECT_FALSE(Loader::IsShown());
  // Gives a request sent by mistake time to arrive before the test asserts that there is none.
  Settle();
  EXPECT_TRUE(Requests("JoinTournament").empty());

  Click("Join3");  // the fee equals the balance; names are compared exactly
  EXPECT_TRUE(Loader::IsShown());
  const pr::ParamObject p = AwaitRequest("JoinTournament").params;
  EXPECT_EQ(p.TypeOfKey("n"), pr::ValueType::kUtfString);
  EXPECT_EQ(p.GetUtfString("n"), "Even");
}

TEST_F(TournamentTest, ARefusedJoinEndsTheSpinnerAndTheLobbyShowsTheServersText) {
  AnswerList({Tournament("Evening Cup", 300, 500)});
  Rows();
  Click("Join1");
  AwaitRequest("JoinTournament");
  Answer("JoinTournament", JoinAnswer(false, "", "The tournament is full."));
  EXPECT_FALSE(Loader::IsShown());
  EXPECT_EQ(Notice(), "The tournament is full.");
  EXPECT_EQ(engine().activeScene(), "Lobby");
}

TEST_F(TournamentTest, AnAcceptedJoinKeepsTheRoomAndLoadsTheMatchScene) {
  AnswerList({Tournament("Evening Cup", 300, 500)});
  Rows();
  Click("Join1");
  AwaitRequest("JoinTournament");
  Answer("JoinTournament", JoinAnswer(true, "tournament-Evening Cup", ""));
  EXPECT_EQ(ZoneManager::gameRoom, "tournament-Evening Cup");
  EXPECT_FALSE(Loader::IsShown());
  Frame();
  EXPECT_EQ(engine().activeScene(), "Tournament");
}

TEST_F(TournamentTest, AJoinThatCannotGoOutEndsTheSpinnerAndSaysSo) {
  AnswerList({Tournament("Evening Cup", 300, 500)});
  Rows();
  // Done after the list is filled, because the list itself arrives over the connection.
  SFS::Logout();
  ASSERT_TRUE(PumpUntil([] { return !SFS::userLoggedIn(); }));
  Click("Join1");
  EXPECT_FALSE(Loader::IsShown());
  EXPECT_EQ(Notice(), "The tournament could not be joined. Check your connection and try again.");
}

}  // namespace
}  // namespace ludo::testing
