// The game's sound clips and the sound output that carries them.
#pragma once

#include <vector>

#include "client/platform/audio_backend.h"
#include "client/platform/audio_synth.h"

namespace ludo {

// Every clip at `frequency` samples per second: the effects "diceMove", "move", "safe", "cut", "win", "turn"
// and the looping "music".
std::vector<SynthesizedClip> GameClips(int frequency);

// `backend` with the game's clips added, once.
AudioBackend& WithGameSounds(AudioBackend& backend);
// The default sound output with the game's clips.
AudioBackend& GameAudio();

}  // namespace ludo
