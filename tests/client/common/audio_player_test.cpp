// AudioPlayer on the real SDL_mixer back end (dummy driver): stored switches, gated effects, voice, music.
#include "client/common/audio_player.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/paths.h"
#include "client/platform/prefs.h"
#include "client/platform/static_state.h"
#include "support/engine_fixture.h"

namespace ludo {
namespace {

// Exercises the static AudioPlayer calls against a real mixer on SDL's dummy driver, so the checks
// read what the mixer did. One back end serves the suite, while each test loads a fresh scene with
// a player and keeps its preferences in a folder named after the process id. The back end's effect
// counter runs on from test to test, so tests look at the difference since their last look. Tests
// of stored switches change one, load the scene again and inspect the new instance.
std::unique_ptr<AudioBackend> DummyBackend() {
  // The hint must be in place before AudioBackend is built, as SDL reads it when its audio starts.
  // Resetting it afterwards keeps the choice away from later audio set-up in this process.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  auto backend = std::make_unique<AudioBackend>();
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  WithGameSounds(*backend);
  return backend;
}

class AudioPlayerTest : public testing::EngineFixture {
 protected:
  // One device for the suite: opening SDL_mixer and making the clips takes a while.
  static void SetUpTestSuite() { audio = DummyBackend(); }
  // Closes the device while the test program is still running instead of leaving it to the
  // destruction of statics at exit.
  static void TearDownTestSuite() { audio.reset(); }

  // Order matters: the root is moved and the cached default store dropped before the scene loads,
  // so the new player reads its switches from an empty folder. The scene builder dereferences
  // audio, which SetUpTestSuite has filled by then.
  AudioPlayerTest() : folder_(std::filesystem::temp_directory_path() / ("ludo-audio-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder_);
    SetUserFoldersRoot(folder_);
    PreferenceStore::ResetDefault();
    Engine::RegisterScene("Sounds", [this](Node& root) { root.AddChild("Sound")->AddComponent<AudioPlayer>(*audio); });
    engine().LoadSceneNow("Sounds");
  }
  // Drops the cached store and restores the root before deleting the folder, so no preference from
  // this test reaches the next one.
  ~AudioPlayerTest() override {
    PreferenceStore::ResetDefault();
    SetUserFoldersRoot({});
    std::filesystem::remove_all(folder_);
  }
  // A new scene with a new player, as when the user moves to the next screen.
  void NextScreen() {
    // LoadScene only requests the change; the frame lets it happen before the caller asks for the
    // new instance.
    engine().LoadScene("Sounds");
    Frame();
  }
  // Effects actually started since the last call.
  int Started() {
    // Reading also moves the mark: if the counter went from 7 to 9, the first call gives 2 and a
    // second call gives 0.
    const int now = audio->effectsStarted();
    const int fresh = now - counted_;
    counted_ = now;
    return fresh;
  }
  // Asks for the default store on each call, since a reference kept across ResetDefault could
  // refer to the old one.
  PreferenceStore& prefs() { return PreferenceStore::Default(); }

  static inline std::unique_ptr<AudioBackend> audio;
  LogCapture log;

 private:
  std::filesystem::path folder_;
  // Starts from the shared counter's present value, so effects of earlier tests are not counted
  // here.
  int counted_ = audio->effectsStarted();
};

TEST_F(AudioPlayerTest, ShownPlayerIsTheInstanceWithEveryEffectClipAndReadySwitches) {
  ASSERT_TRUE(audio->Ready());
  AudioPlayer* player = AudioPlayer::instance();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->node()->name(), "Sound");
  EXPECT_TRUE(player->playerReady);
  EXPECT_TRUE(player->effectsOn);
  EXPECT_TRUE(player->musicOn);
  for (const char* key : {"diceMove", "move", "safe", "cut", "win", "turn"})
    EXPECT_EQ(AudioPlayer::Audios.at(key).clip, audio->Find(key)) << key;
  // The back end does hold a "music" clip, but it stays out of the effects map and is played
  // through musicSource.
  EXPECT_FALSE(AudioPlayer::Audios.contains("music"));
  EXPECT_TRUE(player->musicSource.playing()) << "a shown player with music on plays its music";

  StaticState::ResetAll();  // no current player: the first one in the scene is taken and initialised
  EXPECT_TRUE(AudioPlayer::Audios.empty());
  // This call does the work: it finds the player still in the scene and refills the emptied map,
  // which the next check relies on.
  EXPECT_EQ(AudioPlayer::instance(), player);
  EXPECT_EQ(AudioPlayer::Audios.size(), 6u);
}

// PlaySFX tests the switch and starts nothing, while the turn sound is started anyway and is
// silent only because the volume is 0. That is why the counter shows 1 for a sound nobody hears.
TEST_F(AudioPlayerTest, EffectsOffPlaysNothingButTheTurnSoundStillPlaysAtVolumeZero) {
  AudioPlayer::SetFx(false);
  AudioPlayer::PlaySFX("move", 0);
  EXPECT_EQ(Started(), 0);
  AudioPlayer::PlayPlayerTurnSFX("turn", 0);
  EXPECT_EQ(Started(), 1);
  EXPECT_EQ(audio->lastEffectVolume(), 0.f);
}

// A key missing from the map is not an error. The second effect does not take the place of the
// first: both starts are counted.
TEST_F(AudioPlayerTest, EmptyOrUnknownKeysPlayNothingAndTwoEffectsInOneFramePlayTogether) {
  for (const char* key : {"", "applause"}) AudioPlayer::PlaySFX(key, 0);
  EXPECT_EQ(Started(), 0);
  AudioPlayer::PlaySFX("move", 0);
  AudioPlayer::PlaySFX("safe", 0);
  EXPECT_EQ(Started(), 2);
  EXPECT_EQ(audio->lastEffectVolume(), 1.f);
}

TEST_F(AudioPlayerTest, DelayedEffectWaitsOnFrameTimeAndIsGatedWhenCalled) {
  AudioPlayer::PlaySFX("move", 0.5f);
  EXPECT_EQ(Started(), 0);
  RunFor(0.4);
  EXPECT_EQ(Started(), 0);
  RunFor(0.2);
  EXPECT_EQ(Started(), 1);

  // The switch is read when PlaySFX is called, not when the delay ends, so turning effects back on
  // within the 0.5 s does not revive the call.
  AudioPlayer::SetFx(false);
  AudioPlayer::PlaySFX("move", 0.5f);
  AudioPlayer::SetFx(true);  // too late: the call was refused when it was made
  RunFor(1);
  EXPECT_EQ(Started(), 0);
}

TEST_F(AudioPlayerTest, EffectsSwitchIsStoredAndRestoredOnANewPlayerAndAfterARestart) {
  AudioPlayer::SwitchFx();
  EXPECT_FALSE(AudioPlayer::instance()->effectsOn);
  EXPECT_EQ(prefs().GetInt("soundEffectOff"), 1);
  EXPECT_EQ(audio->EffectsVolume(), 0.f);
  AudioPlayer::SwitchFx();
  // Off is stored as 1 and on as no key at all, so a fresh store means that effects are on.
  EXPECT_FALSE(prefs().HasKey("soundEffectOff"));
  AudioPlayer::SetFx(false);

  NextScreen();
  EXPECT_FALSE(AudioPlayer::instance()->effectsOn);

  // With the store in memory gone, the value can only come from disk, so this fails unless the
  // switch was really saved.
  PreferenceStore::ResetDefault();  // the next run reads the file again
  NextScreen();
  AudioPlayer* player = AudioPlayer::instance();
  EXPECT_FALSE(player->effectsOn);
  EXPECT_TRUE(player->musicOn);
  AudioPlayer::PlaySFX("move", 0);
  EXPECT_EQ(Started(), 0);
}

TEST_F(AudioPlayerTest, MusicOffSilencesAtOnceIsStoredAndAnnounced) {
  std::vector<bool> announced;
  AudioPlayer::MusicSet.Subscribe([&](bool on) { announced.push_back(on); });
  ASSERT_TRUE(audio->MusicPlaying());
  AudioPlayer::SetMusic(false);
  EXPECT_FALSE(audio->MusicPlaying());
  EXPECT_EQ(audio->MusicVolume(), 0.f);
  EXPECT_EQ(prefs().GetInt("musicOff"), 1);

  PreferenceStore::ResetDefault();
  NextScreen();
  EXPECT_FALSE(AudioPlayer::instance()->musicOn);
  EXPECT_FALSE(audio->MusicPlaying());

  AudioPlayer::SwitchMusic();
  EXPECT_TRUE(audio->MusicPlaying()) << "switching music on starts it";
  EXPECT_FALSE(prefs().HasKey("musicOff"));
  // Two switch calls give three values: a second false is announced on the way, so a subscriber
  // has to accept a repeated value.
  EXPECT_EQ(announced, (std::vector<bool>{false, false, true}));
}

// Voice has its own switch. SetFx(false) brings the effects volume to 0, and PlayVoiceSFX lifts it
// to 1 and leaves it there, yet PlaySFX still refuses because it goes by the switch and not by the
// volume.
TEST_F(AudioPlayerTest, VoiceRaisesTheEffectsVolumeButEffectsStayOff) {
  AudioPlayer::SetFx(false);
  AudioPlayer::PlayVoiceSFX("turn", 0);
  EXPECT_EQ(Started(), 1);
  EXPECT_EQ(audio->lastEffectVolume(), 1.f);
  EXPECT_EQ(audio->EffectsVolume(), 1.f);
  AudioPlayer::PlaySFX("move", 0);
  EXPECT_EQ(Started(), 0);

  AudioPlayer::SetVoiceFx(false);
  AudioPlayer::PlayVoiceSFX("turn", 0);
  EXPECT_EQ(Started(), 0);
}

TEST_F(AudioPlayerTest, StopAndRestartMusicFollowTheMusicSwitch) {
  AudioPlayer::StopMusic();
  EXPECT_FALSE(audio->MusicEnabled());
  AudioPlayer::PlayMusic();
  EXPECT_TRUE(audio->MusicPlaying());
  EXPECT_FALSE(log.Contains("Returning"));

  // With the switch off both PlayMusic and StopMusic turn back early and log "Returning". The log
  // is cleared between them so that the second check can be met by StopMusic alone.
  AudioPlayer::SetMusic(false);
  AudioPlayer::PlayMusic();
  EXPECT_FALSE(audio->MusicPlaying());
  EXPECT_TRUE(log.Contains("Returning"));
  log.Clear();
  AudioPlayer::StopMusic();
  EXPECT_TRUE(log.Contains("Returning"));
}

TEST_F(AudioPlayerTest, StoppingTheEffectsChannelHoldsUntilTheNextScreensPlayer) {
  AudioPlayer::PlaySFX("win", 0);
  AudioPlayer::StopSfx("win");
  EXPECT_EQ(audio->EffectsPlaying(), 0);
  // Stopping ends the sound but leaves its clip on the source.
  EXPECT_EQ(AudioPlayer::instance()->fxSource.clip(), audio->Find("win"));
  // Called only to move the mark past the "win" effect, so the next check sees later starts alone.
  Started();

  AudioPlayer::StopMusicFx();
  AudioPlayer::PlaySFX("move", 0);
  EXPECT_EQ(Started(), 0);
  NextScreen();
  AudioPlayer::PlaySFX("move", 0);
  EXPECT_EQ(Started(), 1);
}

TEST_F(AudioPlayerTest, FirstEntryOfADuplicateKeyWinsAndTheLastShownPlayerIsTheInstance) {
  Node* second = engine().CreateNode("Second");
  // The node is hidden while the player is added, so that showing it is the step that makes this
  // player the instance.
  second->SetActive(false);
  auto* player = second->AddComponent<AudioPlayer>(
      std::vector<AudioPlayer::Audio>{{"tap", audio->Find("move")}, {"tap", audio->Find("win")}}, nullptr, *audio);
  second->SetActive(true);
  EXPECT_EQ(AudioPlayer::instance(), player);
  EXPECT_EQ(AudioPlayer::Audios.at("tap").clip, audio->Find("move"));
  // The scene's player had a "win" key, so its absence shows that the map is replaced and not
  // merged. Keys come from the entries, whatever clip they carry.
  EXPECT_FALSE(AudioPlayer::Audios.contains("win"));
}

TEST_F(AudioPlayerTest, WithoutAPlayerNothingPlaysAndNothingFails) {
  Engine::RegisterScene("Silent", [](Node&) {});
  engine().LoadScene("Silent");
  Frame();
  EXPECT_EQ(AudioPlayer::instance(), nullptr);
  AudioPlayer::PlaySFX("move", 0);
  AudioPlayer::SetFx(false);
  EXPECT_EQ(Started(), 0);
  // Without a player the switch is not stored either, so the request is lost and not kept for the
  // next player.
  EXPECT_FALSE(prefs().HasKey("soundEffectOff"));
}

TEST_F(AudioPlayerTest, VisualizeShowsTheMessageAndRestartsItsNode) {
  Node* label = engine().CreateNode("Banner");
  auto* text = label->AddComponent<Text>("");
  AudioPlayer::instance()->visualizeTxtComp = text;
  AudioPlayer::Visualize("Music off");
  EXPECT_EQ(TextOf("Banner"), "Music off");
  EXPECT_TRUE(Shown("Banner"));
}

}  // namespace
}  // namespace ludo
