// Test fixture: the real "Main" scene on the fixed-step engine with scripted dice, plus board set-up helpers.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "client/board/board_colors.h"
#include "client/board/game_controller.h"
#include "client/board/player_profile.h"
#include "client/board/rules_bridge.h"
#include "client/core/user_data.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/platform/random.h"
#include "client/scenes/all_scenes.h"
#include "rules/board.h"
#include "support/engine_fixture.h"

namespace ludo::testing {

inline const char* ColorName(TokenColor color) {
  static const char* const kNames[] = {"Red", "Blue", "Green", "Yellow"};
  return kNames[static_cast<int>(color)];
}

class MainSceneTest : public EngineFixture {
 protected:
  static void SetUpTestSuite() { RegisterAllScenes(); }

  MainSceneTest() {
    // Preferences (the sound switches) come from an empty folder of the test's own.
    // One folder per process: CTest runs these cases in parallel.
    SetUserFoldersRoot(std::filesystem::path(::testing::TempDir()) /
                       ("board_tests_home_" + std::to_string(::getpid())));
    PreferenceStore::ResetDefault();
    SetRandomSource(random_);
  }
  ~MainSceneTest() override {
    ResetRandomSource();
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }

  struct MatchSetup {
    TotalPlayer players = TotalPlayer::TWO;
    TokenColor color = TokenColor::RED;
    std::vector<std::string> names{"Ann", "Bob", "Cy", "Di"};
    std::vector<PlayerType> types{PlayerType::Player, PlayerType::Player, PlayerType::Player, PlayerType::Player};
    int firstSeat = 0;  // index in the seats in play of the seat that starts
  };

  // Loads "Main" as the setup screen would and runs its first frame (seats and the first turn).
  void StartMatch(const MatchSetup& setup) {
    UserData::totalPlayer = setup.players;
    UserData::tokenColor = setup.color;
    UserData::locaPlayerNames = setup.names;
    UserData::localSeatTypes = setup.types;
    random_.Push(setup.firstSeat);
    ASSERT_TRUE(engine().LoadSceneNow("Main"));
    Frame();
  }

  GameController& controller() { return *GameController::instance(); }
  Player& seat(TokenColor color) { return *controller().fourplayers[static_cast<int>(color)]; }
  Tokens& token(TokenColor color, int t) { return *seat(color).tokens[t]; }
  std::string DiceName(TokenColor color) { return std::string(ColorName(color)) + "Dice"; }

  // Scripts the number of the next roll (a face 1..6; `redraw` is the 1..5 drawn instead of a third six).
  void ScriptRoll(int face, int redraw = 0) {
    random_.Push(face - 1);
    if (redraw != 0) random_.Push(redraw - 1);
  }
  void Script(std::initializer_list<int> values) {
    for (int v : values) random_.Push(v);
  }
  std::size_t scriptLeft() const { return random_.remaining(); }

  // Presses the seat's dice with `face` scripted and waits until the number has been used.
  void Roll(TokenColor color, int face, int redraw = 0) {
    ScriptRoll(face, redraw);
    Click(DiceName(color));
    RunFor(PlayerProfile::kRollSeconds + PlayerProfile::kRollPauseSeconds);
  }

  // Puts the seat's tokens on path indices (0 yard, 57 home): the match goes on from there, the seat with the
  // turn to roll.
  void PlaceTokens(TokenColor color, std::initializer_list<int> indices) {
    rules::BoardState board = controller().match()->board();
    int t = 0;
    for (int index : indices) board.Set(ToRules(color), t++, index);
    controller().ResumeFrom(board);
    Frame();
  }

  // At rest, the board shows the Match: every token where the Match has it, the finishers' places, and while
  // it goes on the turn and the six count of the seat the Match gives the turn to.
  void ExpectBoardShowsMatch() {
    const rules::Match& match = *controller().match();
    const auto& inPlay = controller().currentPlayers;
    EXPECT_TRUE(BoardOf(inPlay) == match.board()) << "the tokens stand elsewhere than in the Match";
    for (std::size_t i = 0; i < inPlay.size(); ++i)
      EXPECT_EQ(inPlay[i]->rank, match.rank(static_cast<int>(i))) << ColorName(inPlay[i]->color_);
    if (match.phase() == rules::Phase::kOver) return;
    ASSERT_EQ(TurnSeat(), inPlay[match.turn_seat()]) << "the board gives the turn to another seat than the Match";
    EXPECT_EQ(TurnSeat()->profile->sixCount, match.sixes_this_turn());
  }

  // The path index of a token: 0 in the yard.
  int IndexOf(TokenColor color, int t) {
    const Tokens& tk = token(color, t);
    return tk.isOpen ? tk.currentIndex : 0;
  }
  std::vector<int> Offered(TokenColor color) {
    std::vector<int> offered;
    for (int t = 0; t < 4; ++t)
      if (token(color, t).canPlay) offered.push_back(t);
    return offered;
  }
  Player* TurnSeat() { return controller().turnPlayer(); }
  // Runs until `color` has the turn again after the 0.3 s between turns, or the time is up.
  bool RunUntilTurnOf(TokenColor color, double seconds) {
    const double end = Time::time() + seconds;
    while (Time::time() < end) {
      Frame();
      if (TurnSeat() == &seat(color)) return true;
    }
    return false;
  }

  ScriptedRandomSource random_;
};

}  // namespace ludo::testing
