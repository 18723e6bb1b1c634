// Whole computer matches through the real scene to the result screen, the way back to the lobby and the keep-alive.
#include <algorithm>
#include <string>
#include <vector>

#include "client/board/board_colors.h"
#include "client/board/on_winner.h"
#include "client/board/server_link.h"
#include "client/platform/log.h"
#include "main_scene_fixture.h"
#include "rules/seeded_random.h"

namespace ludo::testing {
namespace {

using TC = TokenColor;

// Deterministic dice and choices for a whole match.
class SeededSource final : public RandomSource {
 public:
  explicit SeededSource(std::uint64_t seed) : random_(seed) {}
  int Range(int exclusiveUpper) override { return exclusiveUpper <= 1 ? 0 : random_.UniformBelow(exclusiveUpper); }

 private:
  rules::SeededRandom random_;
};

class ResultScreenTest : public MainSceneTest {
 protected:
  OnWinner& result() { return *Find("Result")->GetComponent<OnWinner>(); }
  bool PopupShown() { return Find("WinPopup") != nullptr; }
  // The result lines below the list's first child (its heading), in order.
  std::vector<WinnerItemList*> Lines() {
    std::vector<WinnerItemList*> lines;
    Node* list = result().parent;
    for (std::size_t i = 1; i < list->childCount(); ++i)
      lines.push_back(list->child(i)->GetComponent<WinnerItemList>());
    return lines;
  }
};

class WholeMatchTest : public ResultScreenTest, public ::testing::WithParamInterface<TotalPlayer> {};

TEST_P(WholeMatchTest, ComputerSeatsPlayToTheResultAndTheMenuButtonLeadsToTheLobby) {
  SeededSource seeded(20240601 + static_cast<int>(GetParam()));
  SetRandomSource(seeded);
  UserData::totalPlayer = GetParam();
  UserData::localSeatTypes.assign(4, PlayerType::COM);
  UserData::locaPlayerNames = {"Ann", "Bob", "Cy", "Di"};
  ASSERT_TRUE(engine().LoadSceneNow("Main"));
  const int seats = SeatCount(GetParam());
  double limit = 20000;  // seconds of match time; a stuck match fails below
  while (!PopupShown() && Time::time() < limit) Frame();
  ASSERT_TRUE(PopupShown()) << "no result after " << limit << " s";
  EXPECT_FALSE(OnWinner::isGameRunning);
  EXPECT_TRUE(controller().isGameOver());

  // One line per seat in play, in seat order, the seat that did not finish too (last place).
  const std::vector<WinnerItemList*> lines = Lines();
  ASSERT_EQ(static_cast<int>(lines.size()), seats);
  std::vector<Player*> inPlay;
  for (Player* s : controller().fourplayers)
    if (!s->username().empty()) inPlay.push_back(s);
  ASSERT_EQ(inPlay.size(), lines.size());
  std::vector<int> places;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int place = inPlay[i]->isWinner() ? inPlay[i]->rank : seats;
    EXPECT_EQ(lines[i]->username(), inPlay[i]->nickName());
    EXPECT_EQ(lines[i]->usernameText->text(), inPlay[i]->nickName());
    EXPECT_EQ(lines[i]->winPlaceText->text(), std::to_string(place));
    EXPECT_EQ(lines[i]->tokenColor(), inPlay[i]->color_);
    EXPECT_EQ(inPlay[i]->totalHomeCount == 4, inPlay[i]->isWinner());
    places.push_back(place);
  }
  std::sort(places.begin(), places.end());
  for (int p = 1; p <= seats; ++p) EXPECT_EQ(places[p - 1], p);
  ExpectBoardShowsMatch();

  // The match stays over: no turn is given any more.
  Player* last = TurnSeat();
  RunFor(30);
  EXPECT_EQ(TurnSeat(), last);

  Click("MenuButton");  // no connection, no room: straight to the lobby
  Frame();
  EXPECT_EQ(engine().activeScene(), "Lobby");
  ResetRandomSource();
}

INSTANTIATE_TEST_SUITE_P(SeatCounts, WholeMatchTest,
                         ::testing::Values(TotalPlayer::TWO, TotalPlayer::THREE, TotalPlayer::FOUR),
                         [](const auto& instance) { return std::to_string(SeatCount(instance.param)) + "Seats"; });

TEST_F(ResultScreenTest, AnOnlineResultNamesTheTitleAndReplacesEarlierLines) {
  StartMatch({});
  UserData::username = "me";
  OnWinner& screen = result();
  const struct {
    int myPlace;
    bool won;
  } kCases[] = {{2, false}, {1, true}};
  for (const auto& c : kCases) {
    WinData data;
    data.username = {"other", "me"};
    data.winnerCount = {c.myPlace == 1 ? 2 : 1, c.myPlace};
    data.color = {TC::BLUE, TC::YELLOW};
    screen.OnSFSWin(data);
    EXPECT_EQ(screen.youWinTextImage->sprite().texture, c.won ? screen.youWin.texture : screen.youLoose.texture);
    const std::vector<WinnerItemList*> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);  // the heading is kept, the earlier result's lines are gone
    EXPECT_EQ(lines[1]->username(), "me");
    EXPECT_EQ(lines[1]->winPlaceText->text(), std::to_string(c.myPlace));
    EXPECT_EQ(lines[1]->tokenColorImage->color(), SeatColor(TC::YELLOW));
  }
  EXPECT_TRUE(PopupShown());
}

TEST_F(ResultScreenTest, AFailedLeaveWhileStillInARoomStaysAndLogs) {
  StartMatch({});
  ServerLink::inRoom = [] { return true; };
  ServerLink::leaveRoom = [](std::function<void()>, ServerLink::Failure failure) { failure("the server refused"); };
  LogCapture log;
  result().OnGameWinnerDeclare();
  Click("MenuButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Main");
  EXPECT_TRUE(log.Contains("the server refused"));
}

TEST_F(ResultScreenTest, ALeaveThatFailsBecauseNoRoomWasJoinedStillReachesTheLobby) {
  StartMatch({});
  ServerLink::inRoom = [] { return false; };
  ServerLink::leaveRoom = [](std::function<void()>, ServerLink::Failure failure) { failure("not in a room"); };
  result().OnGameWinnerDeclare();
  Click("MenuButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Lobby");
}

TEST_F(ResultScreenTest, LeavingDuringAMatchWaitsTwoSecondsAfterTheResultAtOnce) {
  StartMatch({});
  controller().LoadLobby();
  RunFor(1.9);
  EXPECT_EQ(engine().activeScene(), "Main");
  RunFor(0.2);
  EXPECT_EQ(engine().activeScene(), "Lobby");

  StartMatch({});
  result().OnGameWinnerDeclare();
  controller().LoadLobby();
  Frame();
  EXPECT_EQ(engine().activeScene(), "Lobby");
}

TEST_F(ResultScreenTest, TheLeaveButtonAsksFirst) {
  StartMatch({});
  Click("LeaveButton");
  ASSERT_TRUE(Shown("LeaveDialog"));
  Click("StayButton");
  EXPECT_FALSE(Shown("LeaveDialog"));
  EXPECT_EQ(engine().activeScene(), "Main");
  Click("LeaveButton");
  Click("LeaveConfirmButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Lobby");
}

TEST_F(ResultScreenTest, TheLeaveDialogPausesTheClockAndTheComputer) {
  MatchSetup setup;
  setup.types = {PlayerType::COM, PlayerType::Player};
  StartMatch(setup);
  RunFor(1);
  Click("LeaveButton");
  const float fill = seat(TC::RED).profile->turnImage->fillAmount();
  ScriptRoll(5);
  Frames(40 * 30);  // forty seconds with the dialog open
  EXPECT_EQ(TurnSeat(), &seat(TC::RED));
  EXPECT_FLOAT_EQ(seat(TC::RED).profile->turnImage->fillAmount(), fill);
  EXPECT_EQ(scriptLeft(), 1u);  // the computer has not rolled
  Click("StayButton");
  RunFor(1.6);  // the computer's two seconds end, then its half second of rolling
  EXPECT_EQ(scriptLeft(), 0u);
  // Leaving with the dialog open leaves time running in the lobby.
  Click("LeaveButton");
  Click("LeaveConfirmButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Lobby");
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(ResultScreenTest, APingEveryFourSecondsOnlyWhileConnected) {
  int pings = 0;
  bool connected = true;
  ServerLink::connected = [&] { return connected; };
  ServerLink::send = [&](const std::string& command) { pings += command == "ping" ? 1 : 0; };
  StartMatch({});
  EXPECT_EQ(pings, 1);
  RunFor(8.1);
  EXPECT_EQ(pings, 3);
  // The leave dialog pauses the match, not the connection's keep-alive.
  Click("LeaveButton");
  Frames(4 * 30);
  EXPECT_EQ(pings, 4);
  Click("StayButton");
  connected = false;
  RunFor(8);
  EXPECT_EQ(pings, 4);
}

TEST_F(ResultScreenTest, NoConnectionNoPing) {
  int pings = 0;
  ServerLink::send = [&](const std::string&) { ++pings; };
  StartMatch({});
  RunFor(10);
  EXPECT_EQ(pings, 0);
}

}  // namespace
}  // namespace ludo::testing
