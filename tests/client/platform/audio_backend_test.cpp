// Audio back end on SDL's dummy driver: the clips in the opened format, overlapping effects, music, fallbacks.
#include "client/platform/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "client/platform/log.h"

namespace ludo {
namespace {

class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
  void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
  LogCapture log_;
};

const char* const kClipKeys[] = {"diceMove", "move", "safe", "cut", "win", "turn", "music"};

TEST_F(AudioBackendTest, ClipsAreMadeInTheFormatTheDeviceOpened) {
  struct Case {
    int frequency;
    SDL_AudioFormat format;
    int channels;
  };
  const Case cases[] = {{44100, AUDIO_S16SYS, 2}, {22050, AUDIO_U8, 1}, {48000, AUDIO_F32SYS, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frequency);
    AudioBackend audio({.frequency = c.frequency, .format = c.format, .channels = c.channels});
    ASSERT_TRUE(audio.Ready());
    EXPECT_EQ(audio.driver(), "dummy");
    int frame_bytes = SDL_AUDIO_BITSIZE(audio.format()) / 8 * audio.channels();
    Uint8 silence = SDL_AUDIO_ISSIGNED(audio.format()) ? 0 : 0x80;
    EXPECT_EQ(audio.ClipKeys(), std::vector<std::string>(std::begin(kClipKeys), std::end(kClipKeys)));
    for (const char* key : kClipKeys) {
      SCOPED_TRACE(key);
      const AudioClip* clip = audio.Find(key);
      ASSERT_NE(clip, nullptr);
      EXPECT_GT(clip->frames(), static_cast<size_t>(audio.frequency() / 20));  // > 50 ms
      EXPECT_EQ(clip->bytes(), clip->frames() * frame_bytes);
      EXPECT_EQ(clip->loops(), std::string(key) == "music");
      auto audible = std::count_if(clip->pcm().begin(), clip->pcm().end(),
                                   [silence](Uint8 b) { return b != silence; });
      EXPECT_GT(static_cast<size_t>(audible), clip->bytes() / 4) << "mostly silence";
    }
    EXPECT_GE(audio.Find("music")->frames(), static_cast<size_t>(audio.frequency()) * 4);
  }
  EXPECT_EQ(AudioBackend().Find("applause"), nullptr);
}

TEST_F(AudioBackendTest, TwoEffectsStartedInOneFrameBothPlay) {
  AudioBackend audio;
  audio.PlayEffect(audio.Find("win"));
  audio.PlayEffect(audio.Find("diceMove"));
  EXPECT_EQ(audio.effectsStarted(), 2);
  EXPECT_EQ(audio.EffectsPlaying(), 2);
  audio.StopEffects();
  EXPECT_EQ(audio.EffectsPlaying(), 0);
}

TEST_F(AudioBackendTest, MoreEffectsThanChannelsReplaceTheOldestAndSpareTheMusic) {
  AudioBackend audio;
  audio.PlayMusicFromStart(audio.Find("music"));
  for (int i = 0; i < AudioBackend::kEffectChannels + 4; ++i) audio.PlayEffect(audio.Find("win"));
  EXPECT_EQ(audio.effectsStarted(), AudioBackend::kEffectChannels + 4);
  EXPECT_EQ(audio.EffectsPlaying(), AudioBackend::kEffectChannels);
  EXPECT_TRUE(audio.MusicPlaying());
}

TEST_F(AudioBackendTest, EffectsVolumeAppliesToEveryEffect) {
  AudioBackend audio;
  audio.SetEffectsVolume(0.25f);
  audio.PlayEffect(audio.Find("move"));
  audio.PlayEffect(audio.Find("cut"));
  EXPECT_EQ(audio.lastEffectVolume(), 0.25f);
  for (int channel = 1; channel <= AudioBackend::kEffectChannels; ++channel)
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4) << channel;
  audio.SetEffectsVolume(0.0f);
  audio.PlayEffect(audio.Find("move"));
  EXPECT_EQ(audio.lastEffectVolume(), 0.0f);
  EXPECT_EQ(audio.effectsStarted(), 3);  // silent effects still play, at volume 0
  audio.SetEffectsVolume(3.0f);
  EXPECT_EQ(audio.EffectsVolume(), 1.0f);
}

TEST_F(AudioBackendTest, SwitchedOffEffectsChannelPlaysNothing) {
  AudioBackend audio;
  audio.PlayEffect(audio.Find("win"));
  audio.SetEffectsEnabled(false);
  EXPECT_EQ(audio.EffectsPlaying(), 0);
  audio.PlayEffect(audio.Find("win"));
  audio.PlayEffect(nullptr);
  EXPECT_EQ(audio.effectsStarted(), 1);
  audio.SetEffectsEnabled(true);
  audio.PlayEffect(audio.Find("win"));
  EXPECT_EQ(audio.EffectsPlaying(), 1);
}

TEST_F(AudioBackendTest, MusicLoopsAndFollowsItsSwitchAndVolume) {
  AudioBackend audio;
  const AudioClip* music = audio.Find("music");
  audio.SetMusicVolume(0.5f);
  audio.PlayMusicFromStart(music);
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

  audio.SetMusicEnabled(false);
  EXPECT_FALSE(audio.MusicPlaying());
  audio.PlayMusicFromStart(music);
  EXPECT_FALSE(audio.MusicPlaying()) << "a switched-off channel stays quiet";
  audio.SetMusicEnabled(true);
  EXPECT_TRUE(audio.MusicPlaying()) << "switching on starts the music again";
  audio.SetMusicVolume(0.0f);
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(Mix_Volume(0, -1), 0);
}

TEST_F(AudioBackendTest, MissingDriverFallsBackToDummy) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  AudioBackend audio;
  EXPECT_TRUE(audio.Ready());
  EXPECT_EQ(audio.driver(), "dummy");
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_TRUE(log_.Contains("no sound device"));
  EXPECT_TRUE(log_.Contains("using dummy"));
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "no-such-driver");
  audio.PlayEffect(audio.Find("turn"));
  EXPECT_EQ(audio.EffectsPlaying(), 1);
}

TEST_F(AudioBackendTest, WithoutAnyDeviceItRunsSilent) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  AudioBackend audio({.fallbackDriver = "no-such-fallback"});
  EXPECT_FALSE(audio.Ready());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_TRUE(log_.Contains("running silent"));
  ASSERT_NE(audio.Find("move"), nullptr);
  audio.PlayEffect(audio.Find("move"));
  audio.PlayMusicFromStart(audio.Find("music"));
  audio.SetEffectsVolume(0.5f);
  EXPECT_EQ(audio.EffectsVolume(), 0.5f);
  EXPECT_EQ(audio.effectsStarted(), 0);
  EXPECT_EQ(audio.EffectsPlaying(), 0);
  EXPECT_FALSE(audio.MusicPlaying());
}

}  // namespace
}  // namespace ludo
