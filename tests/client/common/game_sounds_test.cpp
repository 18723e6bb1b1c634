// The game's sound clips: every key, audible, the music long and looping; the default output gets them once.
#include "client/common/game_sounds.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace ludo {
namespace {

// Judges the synthesised clips by their samples, since nobody listens to a test: length, share of
// audible values and peak. The keys are compared in order, so a clip added, dropped or moved fails
// here. The second test puts the clips into a mixer twice and expects the same set.
TEST(GameSoundsTest, EveryClipIsThereAudibleAndOnlyTheMusicLoops) {
  constexpr int kRate = 22050;
  const std::vector<SynthesizedClip> clips = GameClips(kRate);
  std::vector<std::string> keys;
  for (const SynthesizedClip& clip : clips) {
    SCOPED_TRACE(clip.key);
    keys.push_back(clip.key);
    EXPECT_GT(clip.samples.size(), static_cast<size_t>(kRate / 20));  // > 50 ms
    EXPECT_EQ(clip.loops, clip.key == "music");
    const auto audible =
        std::count_if(clip.samples.begin(), clip.samples.end(), [](float s) { return std::fabs(s) > 0.001f; });
    EXPECT_GT(static_cast<size_t>(audible), clip.samples.size() / 4) << "mostly silence";
    // 1 is full scale; a louder sample would be clipped on output.
    EXPECT_TRUE(std::all_of(clip.samples.begin(), clip.samples.end(), [](float s) { return std::fabs(s) <= 1.f; }));
    if (clip.loops) {
      // At this rate that is at least 88,200 samples, so the repeat does not come round too soon.
      EXPECT_GE(clip.samples.size(), static_cast<size_t>(kRate) * 4);
    }
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"diceMove", "move", "safe", "cut", "win", "turn", "music"}));
}

TEST(GameSoundsTest, TheClipsAreAddedToAnOutputOnce) {
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  AudioBackend audio;
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  WithGameSounds(audio);
  const AudioClip* music = audio.Find("music");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loops());
  WithGameSounds(audio);
  EXPECT_EQ(audio.ClipKeys().size(), 7u);
  // The same address after the second call means that the clips were not replaced, so pointers got
  // from Find earlier still hold.
  EXPECT_EQ(audio.Find("music"), music);
}

}  // namespace
}  // namespace ludo
