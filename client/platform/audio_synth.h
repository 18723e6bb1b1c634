// The client's sounds made by code: every clip as mono samples, so no sound files are needed.
#pragma once

#include <string>
#include <vector>

namespace ludo {

struct SynthesizedClip {
  std::string key;
  std::vector<float> samples;  // mono, in [-1, 1]
  bool loops = false;          // made to repeat seamlessly (the music)
};

// Every clip at `frequency` samples per second: the effects "diceMove",
// "move", "safe", "cut", "win", "turn" and the looping "music".
std::vector<SynthesizedClip> SynthesizeClips(int frequency);

}  // namespace ludo
