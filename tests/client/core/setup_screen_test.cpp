// The setup screen through the real "Lobby" scene: selectors, defaults, saved choices and the scene it loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "client/common/palette.h"
#include "client/core/player_local_preference.h"
#include "client/core/user_data.h"
#include "client/platform/image.h"
#include "client/platform/log.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/scenes/all_scenes.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Opens the setup panel the way a player does and then works it by button name. Colour and player
// count go into UserData as soon as they are clicked; names, seat types and computer level are
// checked after StartButton, which also saves the choices for the next visit. Tests that reopen
// the screen depend on that difference.
class SetupScreenTest : public testing::EngineFixture {
 protected:
  SetupScreenTest() {
    // Preferences in a folder of this process's own: the last choices are kept there.
    SetUserFoldersRoot(std::filesystem::path(::testing::TempDir()) /
                       ("setup_screen_home_" + std::to_string(::getpid())));
    // The folder root has to be switched first, so that what is deleted is this process's own
    // folder. Dropping the default store afterwards keeps values loaded by an earlier test from
    // coming back.
    std::filesystem::remove_all(ConfigFolder());
    PreferenceStore::ResetDefault();
    RegisterAllScenes();
    engine().LoadSceneNow("Lobby");
    Frame();
    // No server here: the lobby's lost-connection panel offers the local match, which opens the setup.
    Click("RetryLocalButton");
    Frame();  // the first frame after showing announces the defaults to every selector
  }
  // Drops the store that belongs to the private folder before the root is put back.
  ~SetupScreenTest() override {
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
  }
  // Loads the scene afresh, so the new screen has to take its choices from what was saved. The
  // last frame is needed before Marked is asked, because the selectors are told the choices then.
  void OpenSetupAgain() {
    engine().LoadSceneNow("Lobby");
    Frame();
    Click("RetryLocalButton");
    Frame();
  }
  Color SeatColour(int seat) { return Find("SeatColour" + std::to_string(seat))->GetComponent<Image>()->color(); }
  // The mark is the button's Indicator child. A button that cannot be found counts as not marked.
  bool Marked(const std::string& button) {
    Node* n = Find(button);
    return n && n->FindChild("Indicator")->activeInHierarchy();
  }
  // The click gives the seat's field the focus, which is where Type sends the text. Seats count
  // from 1.
  void Name(int seat, const std::string& text) {
    Click("PlayerName" + std::to_string(seat));
    Type(text);
  }
};

TEST_F(SetupScreenTest, DefaultsAreMarkedAndShowingSetsLocalMode) {
  EXPECT_TRUE(UserData::isLocal);
  EXPECT_TRUE(Marked("Color_RED"));
  EXPECT_FALSE(Marked("Color_BLUE"));
  EXPECT_TRUE(Marked("Players_2"));
  EXPECT_FALSE(Marked("Players_4"));
}

TEST_F(SetupScreenTest, ChoosingBlueAndFourThenStartStoresThemAndDefaultNames) {
  Click("Color_BLUE");
  Click("Players_4");
  EXPECT_TRUE(Marked("Color_BLUE"));
  EXPECT_FALSE(Marked("Color_RED"));
  EXPECT_EQ(UserData::tokenColor, TokenColor::BLUE);
  // Names are not trimmed: seat 2 keeps its two spaces, while the untouched seats 1 and 4 get
  // "Player1" and "Player4".
  Name(2, "  ");  // only spaces is not empty
  Name(3, "Zo\xC3\xAB");
  Click("StartButton");
  EXPECT_EQ(UserData::tokenColor, TokenColor::BLUE);
  EXPECT_EQ(UserData::totalPlayer, TotalPlayer::FOUR);
  EXPECT_EQ(UserData::locaPlayerNames, (std::vector<std::string>{"Player1", "  ", "Zo\xC3\xAB", "Player4"}));
}

TEST_F(SetupScreenTest, StartWithoutTouchingAnythingStoresRedTwoAndPlayerNames) {
  // The screen still shows red, and Start stores what the screen shows, so this stale green must
  // be overwritten.
  UserData::tokenColor = TokenColor::GREEN;  // from an earlier visit
  Click("StartButton");
  EXPECT_EQ(UserData::tokenColor, TokenColor::RED);
  EXPECT_EQ(UserData::totalPlayer, TotalPlayer::TWO);
  // Names and seat types are stored for all four seats even when two play.
  EXPECT_EQ(UserData::locaPlayerNames, (std::vector<std::string>{"Player1", "Player2", "Player3", "Player4"}));
  EXPECT_EQ(UserData::localSeatTypes, std::vector<PlayerType>(4, PlayerType::Player));
}

TEST_F(SetupScreenTest, StartAsksForTheMainScene) {
  LogCapture log;
  Click("StartButton");
  // The click only asks for the scene; the frame carries the request out.
  Frame();
  if (Engine::HasScene("Main")) {
    EXPECT_EQ(engine().activeScene(), "Main");
  } else {  // until the match scene exists, the request is logged and the lobby stays
    EXPECT_TRUE(log.Contains("'Main'"));
    EXPECT_TRUE(Shown("LocalSetupPanel"));
  }
}

TEST_F(SetupScreenTest, SeatTypeButtonsSwitchBetweenHumanAndComputer) {
  Click("SeatType2");
  EXPECT_EQ(TextOf("SeatType2"), "Computer");
  Click("SeatType3");
  // The second press switches the seat back, so seat 3 ends as Human while seat 2, pressed once,
  // stays Computer. Seat n is element n - 1 of the stored list.
  Click("SeatType3");
  EXPECT_EQ(TextOf("SeatType3"), "Human");
  Click("StartButton");
  EXPECT_EQ(UserData::localSeatTypes,
            (std::vector<PlayerType>{PlayerType::Player, PlayerType::COM, PlayerType::Player, PlayerType::Player}));
}

TEST_F(SetupScreenTest, ShowingAgainResetsTheScreenButNotUserData) {
  Click("Color_YELLOW");
  Click("Players_3");
  Node* panel = Find("LocalSetupPanel");
  // Start was not pressed, so nothing was saved and the panel returns to red and two players.
  // UserData keeps yellow and three, as the clicks wrote them there directly.
  panel->SetActive(false);
  panel->SetActive(true);
  Frame();
  auto* screen = PlayerLocalPreference::instance();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->color_, TokenColor::RED);
  EXPECT_EQ(screen->player_, TotalPlayer::TWO);
  EXPECT_EQ(UserData::tokenColor, TokenColor::YELLOW);
  EXPECT_EQ(UserData::totalPlayer, TotalPlayer::THREE);
  EXPECT_TRUE(Marked("Color_RED"));
}

TEST_F(SetupScreenTest, TheChoicesOfTheLastMatchStartedAreShownAgain) {
  Click("Color_YELLOW");
  Click("Players_4");
  Name(1, "Ann");
  Click("SeatType3");
  Click("StartButton");
  OpenSetupAgain();
  EXPECT_TRUE(Marked("Color_YELLOW"));
  EXPECT_FALSE(Marked("Color_RED"));
  EXPECT_TRUE(Marked("Players_4"));
  EXPECT_EQ(Find("PlayerName1")->GetComponent<InputField>()->text(), "Ann");
  // The field stays empty although the match used "Player2": the typed text is remembered, not the
  // name filled in for it.
  EXPECT_EQ(Find("PlayerName2")->GetComponent<InputField>()->text(), "");  // an empty name stays empty
  EXPECT_EQ(TextOf("SeatType3"), "Computer");
  EXPECT_EQ(TextOf("SeatType2"), "Human");
  // Starting again without touching anything plays the same match.
  Click("StartButton");
  EXPECT_EQ(UserData::tokenColor, TokenColor::YELLOW);
  EXPECT_EQ(UserData::totalPlayer, TotalPlayer::FOUR);
  EXPECT_EQ(UserData::locaPlayerNames, (std::vector<std::string>{"Ann", "Player2", "Player3", "Player4"}));
  EXPECT_EQ(UserData::localSeatTypes[2], PlayerType::COM);
}

TEST_F(SetupScreenTest, AStoredChoiceOutOfRangeGivesTheDefault) {
  PreferenceStore::Default().SetInt("localMatchColor", 9);
  PreferenceStore::Default().SetInt("localMatchPlayers", -1);
  PreferenceStore::Default().SetInt("localMatchComputerLevel", 3);
  // The open screen has already read its choices, so the values written above count only once the
  // scene is loaded again.
  OpenSetupAgain();
  EXPECT_TRUE(Marked("Color_RED"));
  EXPECT_TRUE(Marked("Players_2"));
  EXPECT_TRUE(Marked("Level_Easy"));
}

TEST_F(SetupScreenTest, TheComputerLevelIsMarkedStartedWithAndRemembered) {
  EXPECT_TRUE(Marked("Level_Easy"));
  Click("Level_Hard");
  EXPECT_TRUE(Marked("Level_Hard"));
  EXPECT_FALSE(Marked("Level_Easy"));
  EXPECT_EQ(UserData::computerLevel, ComputerLevel::Random);  // only start takes the choice
  Click("StartButton");
  EXPECT_EQ(UserData::computerLevel, ComputerLevel::Hard);
  EXPECT_EQ(PlayerLocalPreference::RememberedLevel(), ComputerLevel::Hard);
  // Cleared so that the mark after reopening can come only from the remembered level.
  UserData::computerLevel = ComputerLevel::Random;
  OpenSetupAgain();
  EXPECT_TRUE(Marked("Level_Hard"));
}

// The strong-computer setting gives the level until one is chosen; a chosen one then wins.
TEST_F(SetupScreenTest, TheSettingsLevelIsTheDefaultUntilALevelIsChosen) {
  // Nothing has been remembered in the fresh folder yet, so the level in UserData decides the
  // first mark.
  UserData::computerLevel = ComputerLevel::Strong;
  OpenSetupAgain();
  EXPECT_TRUE(Marked("Level_Strong"));
  Click("Level_Easy");
  Click("StartButton");
  OpenSetupAgain();
  EXPECT_TRUE(Marked("Level_Easy"));
}

TEST_F(SetupScreenTest, EachSeatShowsTheColourItWillPlay) {
  using namespace ui::colors;
  const Color unused = kPanelEdge;
  // With two players, seat 1 takes the chosen colour and seat 2 its opposite: red with green, blue
  // with yellow. In the cases with three and four players the seats keep the order red, blue,
  // green, yellow, wherever the chosen colour falls.
  const struct {
    const char* colour;
    const char* players;
    Color seats[4];
  } kCases[] = {
      {"Color_RED", "Players_2", {kRed, kGreenToken, unused, unused}},
      {"Color_BLUE", "Players_2", {kBlue, kYellow, unused, unused}},
      {"Color_YELLOW", "Players_2", {kYellow, kBlue, unused, unused}},
      {"Color_GREEN", "Players_3", {kRed, kBlue, kGreenToken, unused}},
      {"Color_BLUE", "Players_4", {kRed, kBlue, kGreenToken, kYellow}},
  };
  for (const auto& c : kCases) {
    Click(c.colour);
    Click(c.players);
    for (int seat = 1; seat <= 4; ++seat) {
      const Color shown = SeatColour(seat), wanted = c.seats[seat - 1];
      // Alpha is left out, so a seat may be drawn more or less transparent and still match.
      EXPECT_TRUE(shown.r == wanted.r && shown.g == wanted.g && shown.b == wanted.b)
          << c.colour << " " << c.players << " seat " << seat;
    }
  }
}

TEST_F(SetupScreenTest, SameColourTwiceFiresTwiceAndInstanceDiesWithTheScene) {
  int fired = 0;
  // Subscribed after the constructor's frame, so the announcement of the defaults is not counted,
  // only the two clicks and the direct call below.
  PlayerLocalPreference::OnColorSet.Subscribe([&](TokenColor) { ++fired; });
  Click("Color_GREEN");
  Click("Color_GREEN");
  EXPECT_EQ(fired, 2);
  Engine::RegisterScene("SetupScreenTestEmpty", [](Node&) {});
  engine().LoadScene("SetupScreenTestEmpty");
  // LoadScene, unlike LoadSceneNow, needs a frame before the old scene and its screen are gone.
  Frame();
  EXPECT_EQ(PlayerLocalPreference::instance(), nullptr);
  PlayerLocalPreference::OnTokenColorSelect(TokenColor::BLUE);  // no screen: only UserData and the event
  EXPECT_EQ(UserData::tokenColor, TokenColor::BLUE);
  EXPECT_EQ(fired, 3);
}

}  // namespace
}  // namespace ludo
