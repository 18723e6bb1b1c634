// AudioPlayer: plays the client's sounds on an effects and a music channel and keeps the user's sound switches.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "client/common/audio_channels.h"
#include "client/common/game_sounds.h"
#include "client/platform/component.h"
#include "client/platform/event.h"
#include "client/platform/object.h"
#include "client/platform/text.h"

namespace ludo {

// Each screen that plays sounds carries one; the one shown most recently is `instance` and every static
// operation acts on it. The switches live in the preference store under "soundEffectOff" and "musicOff"
// (value 1 while off, deleted when on), so they hold on every later screen and after a restart.
class AudioPlayer : public Component {
 public:
  struct Audio {
    std::string key;
    const AudioClip* clip = nullptr;
  };

  // Every effect clip of `backend` under its own key, and its "music" clip on the music channel.
  explicit AudioPlayer(AudioBackend& backend = GameAudio());
  AudioPlayer(std::vector<Audio> audios, const AudioClip* music, AudioBackend& backend = GameAudio());

  // The current player; when none is set, the first active one in the scene is taken and initialised.
  static AudioPlayer* instance();

  std::vector<Audio> audios;
  // Rebuilt from `audios` when a player is shown; the first entry of a key counts.
  static inline std::map<std::string, Audio, std::less<>> Audios;
  // The music switch changed.
  static inline Event<bool> MusicSet;
  EffectsChannel fxSource;
  MusicChannel musicSource;
  bool playerReady = false;  // the switches have been read from the preference store
  bool effectsOn = true;
  bool musicOn = true;
  bool voiceEffectsOn = true;
  Weak<Text> visualizeTxtComp;

  // Plays the clip of `key` (or the clip itself) once on the effects channel after `delay` seconds of frame
  // time, when the player is ready and effects are on at the time of the call. An empty or unknown key plays
  // nothing.
  static void PlaySFX(std::string_view key, float delay = 0);
  static void PlaySFX(const AudioClip* clip, float delay = 0);
  // The same whether or not effects are on; the channel's volume still applies.
  static void PlayPlayerTurnSFX(std::string_view key, float delay = 0);
  static void PlayPlayerTurnSFX(const AudioClip* clip, float delay = 0);
  // When voice sounds are on: raises the effects volume to 1 and plays the clip.
  static void PlayVoiceSFX(std::string_view key, float delay = 0);
  static void PlayVoiceSFX(const AudioClip* clip, float delay = 0);

  static void SetFx(bool on);
  static void SwitchFx();
  static void SetMusic(bool on);
  static void SwitchMusic();
  static void SetVoiceFx(bool on);  // not stored
  static void PlayMusic();
  static void StopMusic();
  static void StopMusicFx();
  static void StopSfx(std::string_view currClip);
  static void Visualize(const std::string& msg);

  // The same operations on this player.
  void SetFxIns(bool on);
  void SetMusicIns(bool on);
  void SwitchFxIns();
  void SwitchMusicIns();
  // Switches the music off and, when music is on, on again: it restarts from the beginning.
  void PlayMusicIns();
  void StopMusicIns();
  void StopMusicInsfx();

  void OnEnable() override;

 private:
  enum class Gate { Effects, Always, Voice };
  static void Play(const AudioClip* clip, float delay, Gate gate);
  static const AudioClip* ClipOf(std::string_view key);
  // Becomes the instance, rebuilds Audios, switches its effects channel on and reads the switches.
  void Adopt();
};

}  // namespace ludo
