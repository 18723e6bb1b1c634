// The "Lobby" scene against the scripted peer: member labels, requests per show and per answer, answers handled
// once after re-entering, sound switches, the modes, and the ways out (logout, rate us, quit, the account area).
#include <gtest/gtest.h>

#include "client/lobby/lobby_manager.h"
#include "client/lobby/sharing.h"
#include "client/lobby/store_links.h"
#include "client/net/sfs.h"
#include "lobby_fixture.h"

namespace ludo::testing {
namespace {

// Checks the lobby screen as a whole: the tests send answers or press buttons, then look at
// labels, notices, stored preferences, UserData and the active scene. SetUp has already entered
// the lobby once, which sends one "GetUserDetail" request, so the request counts start from 1.
// lobby() looks the component up at the moment of the call, because re-entering replaces the scene
// and a kept pointer would go stale.
class LobbySceneTest : public LobbyFixture {
 protected:
  void SetUp() override { EnterLobby(); }
  Lobby* lobby() { return Find("LobbyScreen")->GetComponent<Lobby>(); }
};

TEST_F(LobbySceneTest, LabelsShowEachNewRecordWithItsWinPercentage) {
  struct Case {
    int amount, total, won;
    const char* percent;
  };
  // The percentage is won / total * 100 with up to 15 significant digits and no trailing zeros: 2
  // of 3 gives 66.6666666666667, 1 of 2 gives plain 50. With 0 games the label shows 0%, so the
  // division by zero has to be avoided.
  const Case cases[] = {{0, 0, 0, "0%"},     {250, 3, 2, "66.6666666666667%"},
                        {1200, 2, 1, "50%"}, {5, 3, 1, "33.3333333333333%"},
                        {99, 7, 7, "100%"},  {7, 40, 0, "0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    AnswerDetail(c.amount, c.total, c.won, 0);
    EXPECT_EQ(TextOf("PlayerName"), "Alice");
    EXPECT_EQ(TextOf("PlayerAmount"), std::to_string(c.amount));
    EXPECT_EQ(TextOf("TotalText"), std::to_string(c.total));
    EXPECT_EQ(TextOf("WonText"), std::to_string(c.won));
    EXPECT_EQ(TextOf("PercentText"), c.percent);
    ASSERT_TRUE(UserData::userdetail);
    EXPECT_EQ(UserData::userdetail->amount, c.amount);
  }
}

TEST_F(LobbySceneTest, ShowingTheLobbyFillsHeldRecordAndAsksForAFreshOne) {
  EXPECT_EQ(RequestCount("GetUserDetail"), 1u);
  EXPECT_EQ(TextOf("PercentText"), "0%") << "no record held yet";
  // Puts a record in place by hand. No answer is sent in this test, so the 40 on the label can
  // only come from here.
  UserData::userdetail = UserDetail{};
  UserData::userdetail->amount = 40;
  ReenterLobby();
  EXPECT_EQ(TextOf("PlayerAmount"), "40") << "the record held is shown before the answer";
  EXPECT_EQ(RequestCount("GetUserDetail"), 2u);
}

TEST_F(LobbySceneTest, EachGetRewardsAnswerAsksForTheRecordOnceEvenAfterReentering) {
  // Counted with one lobby on screen; the same number after two re-entries means that leaving
  // takes its listener away.
  const std::size_t listeners = SFS::ExtensionResponseReceived.size();
  ReenterLobby();
  ReenterLobby();
  EXPECT_EQ(SFS::ExtensionResponseReceived.size(), listeners) << "a hidden lobby stops listening";
  // Read after the re-entries, which send requests of their own: 1 from SetUp and 2 from them make
  // 3, and the two answers below bring it to 4 and 5.
  std::size_t asked = RequestCount("GetUserDetail");
  for (int answer = 1; answer <= 2; ++answer) {
    Answer("GetRewards", Status(true, "You collected your daily reward of 100 coins."));
    EXPECT_EQ(RequestCount("GetUserDetail"), ++asked);
  }
  // A record arriving now is handled by the one lobby on screen.
  AnswerDetail(300, 4, 1, 0);
  EXPECT_EQ(TextOf("PlayerAmount"), "300");
  EXPECT_EQ(TextOf("PercentText"), "25%");
}

TEST_F(LobbySceneTest, RefusalsAreShownAsNoticesAndChangeNothingElse) {
  AnswerDetail(80, 1, 1, 0);
  Answer("GetRewards", Status(false, "Your next daily reward is ready in 3 h 12 min."));
  EXPECT_EQ(Notice(), "Your next daily reward is ready in 3 h 12 min.");
  // The first request came from entering the lobby, the second from the refused reward.
  EXPECT_EQ(RequestCount("GetUserDetail"), 2u) << "a refusal refreshes the record all the same";

  // This refusal carries no record, so the label and the held record must keep the 80 from before.
  Answer("GetUserDetail", Status(false, "Your account could not be found. Please log in again."));
  EXPECT_EQ(Notice(), "Your account could not be found. Please log in again.");
  EXPECT_EQ(TextOf("PlayerAmount"), "80");
  ASSERT_TRUE(UserData::userdetail);
  EXPECT_EQ(UserData::userdetail->amount, 80);
}

TEST_F(LobbySceneTest, RefusedTournamentJoinIsANoticeAndAcceptedOneIsNot) {
  // The answer to this command has its own short keys, so it is put together here by hand.
  protocol::ParamObject accepted;
  accepted.PutBool("s", true);
  accepted.PutUtfString("m", "joined");
  Answer("JoinTournament", accepted);
  // Checked before the refusal is sent, since its notice would hide whether the accepted join had
  // shown one.
  EXPECT_EQ(Notice(), "<no notice>");
  protocol::ParamObject refused;
  refused.PutBool("s", false);
  refused.PutUtfString("m", "Not enough balance to join.");
  Answer("JoinTournament", refused);
  EXPECT_EQ(Notice(), "Not enough balance to join.");
}

TEST_F(LobbySceneTest, SoundSwitchesFlipTheStoredSwitchesAndTheirIcons) {
  PreferenceStore& prefs = PreferenceStore::Default();
  EXPECT_TRUE(Shown("MusicButtonOn"));
  EXPECT_FALSE(Shown("MusicButtonOff"));
  Click("MusicButton");
  // The switch is stored as the presence of a key: off creates it, on deletes it, and a store
  // without the key means the sound is on.
  EXPECT_TRUE(prefs.HasKey("musicOff"));
  EXPECT_TRUE(Shown("MusicButtonOff"));
  EXPECT_FALSE(Shown("MusicButtonOn"));
  Click("SoundButton");
  EXPECT_TRUE(prefs.HasKey("soundEffectOff"));
  EXPECT_TRUE(Shown("SoundButtonOff"));
  ReenterLobby();  // both stay off on the next visit
  EXPECT_TRUE(Shown("SoundButtonOff"));
  EXPECT_TRUE(Shown("MusicButtonOff"));
  Click("SoundButton");
  Click("MusicButton");
  EXPECT_FALSE(prefs.HasKey("soundEffectOff"));
  EXPECT_FALSE(prefs.HasKey("musicOff"));
  EXPECT_TRUE(Shown("SoundButtonOn"));
  EXPECT_TRUE(Shown("MusicButtonOn"));
}

TEST_F(LobbySceneTest, ModeButtonsSetTheModeFlags) {
  struct Case {
    const char* button;
    const char* layer;  // the screen the button opens over the lobby
    const char* close;
  };
  const Case cases[] = {{"OnlineButton", "TablesOverlay", "CloseTablesButton"},
                        {"PrivateButton", "PrivateTableOverlay", "ClosePrivateTableButton"},
                        {"TournamentButton", "TournamentOverlay", "CloseTournamentButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Both flags start as true, so the checks below fail unless the button clears them.
    UserData::isLocal = true;
    UserData::isCom = true;
    Click(c.button);
    EXPECT_FALSE(UserData::isLocal);
    EXPECT_FALSE(UserData::isCom);
    ASSERT_TRUE(Shown(c.layer));
    Click(c.close);
    EXPECT_FALSE(Shown(c.layer));
  }
  // Called on the component itself, without a button press.
  lobby()->ComClick();
  EXPECT_FALSE(UserData::isLocal);
  EXPECT_TRUE(UserData::isCom);
}

TEST_F(LobbySceneTest, LocalMatchOpensTheSetupOverTheLobbyAndClosesAgain) {
  // Set beforehand so that choosing the local match has to clear it.
  UserData::isCom = true;
  Click("LocalButton");
  EXPECT_TRUE(UserData::isLocal);
  EXPECT_FALSE(UserData::isCom);
  ASSERT_TRUE(Shown("LocalSetupPanel"));
  Click("Color_GREEN");
  // The colour is stored at the press, before the match is started.
  EXPECT_EQ(UserData::tokenColor, TokenColor::GREEN);
  Click("CloseSetupButton");
  EXPECT_FALSE(Shown("LocalSetupPanel"));
  Click("LocalButton");
  Click("StartButton");
  // The new scene becomes active in the next frame, not during the click.
  Frame();
  EXPECT_EQ(engine().activeScene(), "Main");
}

TEST_F(LobbySceneTest, AccountButtonOpensTheMemberArea) {
  Click("AccountButton");
  Frame();
  EXPECT_EQ(engine().activeScene(), "Menus");
}

TEST_F(LobbySceneTest, LogoutForgetsTheMemberAndLeavesForLogin) {
  // Stands in for the name a login has stored, so that there is something for the logout to
  // delete.
  PreferenceStore::Default().SetString("id", "alice");
  Click("LogoutButton");
  EXPECT_FALSE(PreferenceStore::Default().HasKey("id"));
  EXPECT_FALSE(SFS::connected());
  EXPECT_FALSE(SFS::hasSessionToken());
  // The connection object is already gone before the frame that changes the scene.
  EXPECT_EQ(Find(SFS::kObjectName), nullptr);
  Frame();
  EXPECT_EQ(engine().activeScene(), "Login");
}

TEST_F(LobbySceneTest, LogoutFromTheRetryPanelWithoutAConnectionStillLeavesForLogin) {
  PreferenceStore::Default().SetString("id", "alice");
  // With the link already closed there is nothing to log out from, yet the stored name must go and
  // the scene must change.
  peer.Drop();
  ASSERT_TRUE(PumpUntil([&] { return Shown("RetryPopUp"); }));
  Click("RetryLogoutButton");
  Frame();
  EXPECT_FALSE(PreferenceStore::Default().HasKey("id"));
  EXPECT_EQ(engine().activeScene(), "Login");
}

TEST_F(LobbySceneTest, RateUsOpensTheStorePageAndQuitAsksTheAppToClose) {
  // The address has no slash at its end; the slash before "store" is added when the page address
  // is built.
  StoreLinks::storeAddress("https://store.example.org");
  Click("RateButton");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example.org/store/apps/details?id=com.Tavlo.Ludo");
  EXPECT_FALSE(engine().quitRequested());
  Click("QuitButton");
  EXPECT_TRUE(engine().quitRequested());
}

// The desktop has no share sheet: the lobby's share button says so instead of doing nothing.
TEST_F(LobbySceneTest, TheShareButtonSharesTheInvitation) {
  ASSERT_TRUE(Shown("ShareButton"));
  Click("ShareButton");
  EXPECT_EQ(Notice(), Sharing::kNoShareSheetNotice);
  // Sharing must not fall back to opening an address.
  EXPECT_TRUE(opened.empty());
}

TEST_F(LobbySceneTest, NotchBarFollowsTheScreenShape) {
  EXPECT_FALSE(Shown("NotchBar"));
  UserData::enableNotch = true;
  // The flag was set while a lobby was already on screen, so a new one is shown with it in place.
  ReenterLobby();
  EXPECT_TRUE(Shown("NotchBar"));
}

}  // namespace
}  // namespace ludo::testing
