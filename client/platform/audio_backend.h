// Sound output over SDL_mixer: the clips it is given, an effects channel of overlapping one-shots, a music channel.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace ludo {

struct SynthesizedClip;

// The SDL audio drivers worth trying on a machine whose device nodes are in `dev` (normally "/dev") when
// nobody chose one: the sound servers, then ALSA or OSS only when a device node of theirs exists. Without a
// sound card ALSA's library prints its failure on the terminal, and sndio's does too.
std::string AudioDriversFor(const std::filesystem::path& dev);

struct AudioOptions {
  // Asked of the device; whatever it actually opens with is used.
  int frequency = 44100;
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 2;
  int chunkSize = 1024;
  // Tried when the configured driver has no device.
  std::string fallbackDriver = "dummy";
};

// One clip: PCM in the opened device's format, owned here for as long as the
// mixer may read it.
class AudioClip {
 public:
  const std::string& key() const { return key_; }
  bool loops() const { return loops_; }
  std::size_t frames() const { return frames_; }  // samples per channel
  std::size_t bytes() const { return pcm_.size(); }
  const std::vector<Uint8>& pcm() const { return pcm_; }  // empty when running silent

 private:
  friend class AudioBackend;
  std::string key_;
  bool loops_ = false;
  std::size_t frames_ = 0;
  std::vector<Uint8> pcm_;
  Mix_Chunk* chunk_ = nullptr;  // null when running silent
};

// Opens the sound device at construction: the configured SDL driver (when none
// is configured, AudioDriversFor("/dev")), else the fallback driver, else
// silent (every call a no-op). Never fails; logs one line saying which. Mixer
// channel 0 is the music; the others are the effects, so that several effects
// started in one frame all play. It holds the clips it is given.
class AudioBackend {
 public:
  static constexpr int kEffectChannels = 16;

  explicit AudioBackend(const AudioOptions& options = {});
  ~AudioBackend();
  AudioBackend(const AudioBackend&) = delete;
  AudioBackend& operator=(const AudioBackend&) = delete;

  static AudioBackend& Default();
  // Closes the default device; call before SDL_Quit. The next Default() opens again.
  static void ShutdownDefault();

  bool Ready() const { return ready_; }
  // The SDL driver in use ("alsa", "pulseaudio", "dummy"...); empty when silent.
  const std::string& driver() const { return driver_; }
  // What the device opened with (zeros when silent).
  int frequency() const { return frequency_; }
  SDL_AudioFormat format() const { return format_; }
  int channels() const { return channels_; }

  // The rate clips are best made at: the device's, or the one asked for when silent.
  int clipFrequency() const { return ready_ ? frequency_ : asked_frequency_; }
  // Converts each clip to the device's format and keeps it; earlier clips stay where they are.
  void AddClips(std::vector<SynthesizedClip> clips);
  // The clip of `key` (present even when silent); null for another key.
  const AudioClip* Find(std::string_view key) const;
  std::vector<std::string> ClipKeys() const;

  // Plays `clip` once on a free effects channel (the oldest effect gives way
  // when all are busy), at the effects volume. Null or a disabled channel: nothing.
  void PlayEffect(const AudioClip* clip);
  void StopEffects();
  // Volumes are 0..1 (clamped).
  void SetEffectsVolume(float volume);
  float EffectsVolume() const { return effects_volume_; }
  // Switched off, the channel stops its sounds and plays nothing new.
  void SetEffectsEnabled(bool enabled);
  bool EffectsEnabled() const { return effects_enabled_; }
  int EffectsPlaying() const;

  void SetMusicVolume(float volume);
  float MusicVolume() const { return music_volume_; }
  // Off stops the music; on starts the current music clip from its beginning.
  void SetMusicEnabled(bool enabled);
  bool MusicEnabled() const { return music_enabled_; }
  // Makes `clip` the music and, when the channel is on, plays it looping from the start.
  void PlayMusicFromStart(const AudioClip* clip);
  bool MusicPlaying() const;

  // For tests: effects actually started, and the volume the last one got.
  int effectsStarted() const { return effects_started_; }
  float lastEffectVolume() const { return last_effect_volume_; }

 private:
  bool Open(const AudioOptions& options, std::string& error);
  void StartMusic();

  bool ready_ = false;
  std::string driver_;
  int frequency_ = 0;
  SDL_AudioFormat format_ = 0;
  int channels_ = 0;
  int asked_frequency_ = 0;
  std::deque<AudioClip> clips_;  // a deque: the mixer and the callers hold pointers to the clips
  float effects_volume_ = 1.0f;
  bool effects_enabled_ = true;
  float music_volume_ = 1.0f;
  bool music_enabled_ = true;
  const AudioClip* music_ = nullptr;
  int effects_started_ = 0;
  float last_effect_volume_ = 0.0f;
};

}  // namespace ludo
