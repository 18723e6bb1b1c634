// Audio back end on SDL's dummy driver: the clips in the opened format, overlapping effects, music, fallbacks,
// and the drivers chosen when nobody chose one.
#include "client/platform/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/platform/audio_synth.h"
#include "client/platform/log.h"

namespace ludo {
namespace {

// Runs AudioBackend on SDL's dummy driver, so playing, mixing and falling back can be tested
// without a sound device. Tests add synthesized clips, look them up by key and hand the resulting
// pointers to the effect and music calls. What happened is read from the backend's own counters
// and from SDL_mixer's channel volumes. The driver hint is global to the process, so it is set
// before a backend is built and reset after each test.
class AudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }
  void TearDown() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
  LogCapture log_;
};

// In the order TestClips makes them, which is also the order ClipKeys is expected to return.
const char* const kClipKeys[] = {"beep", "burst", "loop"};

// Two effects and a looping clip, made the way the game makes its sounds.
std::vector<SynthesizedClip> TestClips(int rate) {
  // Lengths are in seconds. The shortest, 0.1, sets the lower bound for the frame count checked in
  // the format test.
  SynthTrack beep(rate, 0.2), burst(rate, 0.1), loop(rate, 1.0);
  beep.Tone(0, 0.2, 880, 440, 1.0, 0.05);
  burst.Noise(0, 0.1, 1.0, 0.03, 0.5, 12345u);
  loop.Tone(0, 1.0, 220, 220, 1.0, 3.0, 0.1, 0.05);
  loop.Window(0, 1.0, 0.02, 0.1);
  // Only the last clip carries the loop flag; the effects leave it at its default.
  return {{"beep", beep.Take(0.6)}, {"burst", burst.Take(0.6)}, {"loop", loop.Take(0.4), true}};
}

// The clips are made at the backend's own clipFrequency, so the backend must exist before its
// clips can be synthesized.
void AddTestClips(AudioBackend& audio) { audio.AddClips(TestClips(audio.clipFrequency())); }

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
    AddTestClips(audio);
    ASSERT_TRUE(audio.Ready());
    EXPECT_EQ(audio.driver(), "dummy");
    // One frame holds one sample for each channel: 16 bits in stereo give 16 / 8 * 2 = 4 bytes, 8
    // bits in mono give 1, and 32-bit float in stereo gives 8.
    int frame_bytes = SDL_AUDIO_BITSIZE(audio.format()) / 8 * audio.channels();
    // Unsigned 8-bit sound rests at its midpoint 0x80, not at zero, so comparing with 0 would
    // count silence as sound.
    Uint8 silence = SDL_AUDIO_ISSIGNED(audio.format()) ? 0 : 0x80;
    EXPECT_EQ(audio.ClipKeys(), std::vector<std::string>(std::begin(kClipKeys), std::end(kClipKeys)));
    for (const char* key : kClipKeys) {
      SCOPED_TRACE(key);
      const AudioClip* clip = audio.Find(key);
      ASSERT_NE(clip, nullptr);
      EXPECT_GE(clip->frames(), static_cast<size_t>(audio.frequency() / 10));  // the clip's length at the device rate
      EXPECT_EQ(clip->bytes(), clip->frames() * frame_bytes);
      EXPECT_EQ(clip->loops(), std::string(key) == "loop");
      // Counts bytes, not samples. More than a quarter must differ from silence, which leaves room
      // for fading tails and quiet passages but catches a clip that was converted to nothing.
      auto audible = std::count_if(clip->pcm().begin(), clip->pcm().end(), [silence](Uint8 b) { return b != silence; });
      EXPECT_GT(static_cast<size_t>(audible), clip->bytes() / 4) << "mostly silence";
    }
  }
  // An unknown key gives a null pointer, here on a backend that was given no clips.
  EXPECT_EQ(AudioBackend().Find("applause"), nullptr);
}

TEST_F(AudioBackendTest, TwoEffectsStartedInOneFrameBothPlay) {
  AudioBackend audio;
  AddTestClips(audio);
  audio.PlayEffect(audio.Find("beep"));
  audio.PlayEffect(audio.Find("burst"));
  // effectsStarted is a running total, while EffectsPlaying counts the channels busy now; only the
  // second falls to 0 after StopEffects.
  EXPECT_EQ(audio.effectsStarted(), 2);
  EXPECT_EQ(audio.EffectsPlaying(), 2);
  audio.StopEffects();
  EXPECT_EQ(audio.EffectsPlaying(), 0);
}

TEST_F(AudioBackendTest, MoreEffectsThanChannelsReplaceTheOldestAndSpareTheMusic) {
  AudioBackend audio;
  AddTestClips(audio);
  audio.PlayMusicFromStart(audio.Find("loop"));
  // Four starts more than there are channels. Each is counted as started, but the number playing
  // stays at the channel count, and the music keeps its own channel.
  for (int i = 0; i < AudioBackend::kEffectChannels + 4; ++i) audio.PlayEffect(audio.Find("beep"));
  EXPECT_EQ(audio.effectsStarted(), AudioBackend::kEffectChannels + 4);
  EXPECT_EQ(audio.EffectsPlaying(), AudioBackend::kEffectChannels);
  EXPECT_TRUE(audio.MusicPlaying());
}

TEST_F(AudioBackendTest, EffectsVolumeAppliesToEveryEffect) {
  AudioBackend audio;
  AddTestClips(audio);
  audio.SetEffectsVolume(0.25f);
  audio.PlayEffect(audio.Find("beep"));
  audio.PlayEffect(audio.Find("burst"));
  EXPECT_EQ(audio.lastEffectVolume(), 0.25f);
  // Effects use mixer channels 1 to kEffectChannels; channel 0 belongs to the music. Passing -1 to
  // Mix_Volume reads the volume without changing it, and 0.25 of the maximum 128 is 32.
  for (int channel = 1; channel <= AudioBackend::kEffectChannels; ++channel)
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4) << channel;
  audio.SetEffectsVolume(0.0f);
  audio.PlayEffect(audio.Find("beep"));
  EXPECT_EQ(audio.lastEffectVolume(), 0.0f);
  EXPECT_EQ(audio.effectsStarted(), 3);  // silent effects still play, at volume 0
  // Values above the range are clamped: 3.0 is kept as 1.0.
  audio.SetEffectsVolume(3.0f);
  EXPECT_EQ(audio.EffectsVolume(), 1.0f);
}

TEST_F(AudioBackendTest, SwitchedOffEffectsChannelPlaysNothing) {
  AudioBackend audio;
  AddTestClips(audio);
  audio.PlayEffect(audio.Find("beep"));
  // Switching off also stops what is already playing, not just later starts.
  audio.SetEffectsEnabled(false);
  EXPECT_EQ(audio.EffectsPlaying(), 0);
  // Neither a start on the switched-off channel nor a null clip is counted, so the total stays at
  // the 1 from before.
  audio.PlayEffect(audio.Find("beep"));
  audio.PlayEffect(nullptr);
  EXPECT_EQ(audio.effectsStarted(), 1);
  audio.SetEffectsEnabled(true);
  audio.PlayEffect(audio.Find("beep"));
  EXPECT_EQ(audio.EffectsPlaying(), 1);
}

TEST_F(AudioBackendTest, MusicLoopsAndFollowsItsSwitchAndVolume) {
  AudioBackend audio;
  AddTestClips(audio);
  const AudioClip* music = audio.Find("loop");
  audio.SetMusicVolume(0.5f);
  audio.PlayMusicFromStart(music);
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

  audio.SetMusicEnabled(false);
  EXPECT_FALSE(audio.MusicPlaying());
  // A start while switched off makes no sound, yet switching on afterwards has music to play.
  audio.PlayMusicFromStart(music);
  EXPECT_FALSE(audio.MusicPlaying()) << "a switched-off channel stays quiet";
  audio.SetMusicEnabled(true);
  EXPECT_TRUE(audio.MusicPlaying()) << "switching on starts the music again";
  // Volume 0 is not the same as off: the music goes on running unheard.
  audio.SetMusicVolume(0.0f);
  EXPECT_TRUE(audio.MusicPlaying());
  EXPECT_EQ(Mix_Volume(0, -1), 0);
}

TEST_F(AudioBackendTest, MissingDriverFallsBackToDummy) {
  // The override priority outranks the plain hint from SetUp, so the backend really meets a driver
  // that does not exist.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  AudioBackend audio;
  AddTestClips(audio);
  EXPECT_TRUE(audio.Ready());
  EXPECT_EQ(audio.driver(), "dummy");
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_TRUE(log_.Contains("no sound device"));
  EXPECT_TRUE(log_.Contains("using dummy"));
  // The fallback must leave the caller's hint as it was.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_AUDIODRIVER), "no-such-driver");
  audio.PlayEffect(audio.Find("beep"));
  EXPECT_EQ(audio.EffectsPlaying(), 1);
}

TEST_F(AudioBackendTest, WithoutAnyDeviceItRunsSilent) {
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
  // Both the chosen driver and the fallback fail here, which leaves no device at all.
  AudioBackend audio({.fallbackDriver = "no-such-fallback"});
  AddTestClips(audio);
  EXPECT_FALSE(audio.Ready());
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_TRUE(log_.Contains("running silent"));
  // Clips are still stored and found without a device, so callers need no special case; starting
  // them does nothing and the volume is still remembered.
  ASSERT_NE(audio.Find("beep"), nullptr);
  audio.PlayEffect(audio.Find("beep"));
  audio.PlayMusicFromStart(audio.Find("loop"));
  audio.SetEffectsVolume(0.5f);
  EXPECT_EQ(audio.EffectsVolume(), 0.5f);
  EXPECT_EQ(audio.effectsStarted(), 0);
  EXPECT_EQ(audio.EffectsPlaying(), 0);
  EXPECT_FALSE(audio.MusicPlaying());
}

TEST_F(AudioBackendTest, AddedClipsLeaveTheEarlierOnesInPlace) {
  AudioBackend audio;
  AddTestClips(audio);
  const AudioClip* beep = audio.Find("beep");
  for (int i = 0; i < 20; ++i) AddTestClips(audio);
  // Adding the same keys twenty more times must not move or replace the first clip, since callers
  // hold on to the pointer from Find.
  EXPECT_EQ(audio.Find("beep"), beep);
  EXPECT_EQ(beep->key(), "beep");
  audio.PlayEffect(beep);
  EXPECT_EQ(audio.EffectsPlaying(), 1);
}

TEST(AudioDriversTest, ALibraryThatPrintsItsFailureIsTriedOnlyWithItsDevice) {
  // The process number keeps test runs going on side by side out of each other's folder.
  const std::filesystem::path dev = std::filesystem::temp_directory_path() / ("ludo-dev-" + std::to_string(::getpid()));
  const struct {
    std::vector<std::string> nodes;
    std::string drivers;
  } kCases[] = {
      {{}, "pulseaudio,pipewire"},
      {{"snd/controlC0", "snd/timer"}, "pulseaudio,pipewire"},  // a card without a PCM device plays nothing
      {{"snd/pcmC0D0p"}, "pulseaudio,pipewire,alsa"},
      {{"dsp"}, "pulseaudio,pipewire,dsp"},
      {{"snd/pcmC1D3p", "dsp"}, "pulseaudio,pipewire,alsa,dsp"},
  };
  for (const auto& c : kCases) {
    // Starts each case from an empty device folder, otherwise nodes of the case before would add
    // their drivers to the list.
    std::filesystem::remove_all(dev);
    std::filesystem::create_directories(dev / "snd");
    // Ordinary files stand in for the device nodes; the expected lists depend on their names and
    // places.
    for (const std::string& node : c.nodes) std::ofstream(dev / node).put('\0');
    EXPECT_EQ(AudioDriversFor(dev), c.drivers) << testing::PrintToString(c.nodes);
  }
  std::filesystem::remove_all(dev);
  EXPECT_EQ(AudioDriversFor(dev), "pulseaudio,pipewire");  // no device folder at all
}

// Whatever this machine has, opening the sound writes nothing on the terminal: our one log line says it all.
TEST_F(AudioBackendTest, OpeningWithoutAChosenDriverPrintsNothingOfItsOwn) {
  if (SDL_getenv("SDL_AUDIODRIVER") != nullptr) GTEST_SKIP() << "SDL_AUDIODRIVER chooses the driver here";
  // Takes back the dummy driver from SetUp, so the backend makes its own choice.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  // Text still buffered from earlier must go to the real terminal, not into the file that is
  // checked below.
  std::fflush(stderr);
  char path[] = "/tmp/ludo-audio-stderr-XXXXXX";
  const int file = ::mkstemp(path);
  ASSERT_GE(file, 0);
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(file, STDERR_FILENO);
  {
    // The inner scope destroys the backend while stderr is still redirected, so anything printed
    // on closing is caught as well.
    AudioBackend audio;
    EXPECT_TRUE(audio.Ready());
  }
  // Pushes buffered output into the file before the terminal is put back.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(file);
  std::ifstream in(path);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path);
  EXPECT_EQ(printed, "");
  // The one line comes through the program's log, which LogCapture collects, and not through
  // stderr.
  EXPECT_EQ(log_.lines().size(), 1u);
}

}  // namespace
}  // namespace ludo
