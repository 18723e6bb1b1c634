// The audio player's two channels over the SDL_mixer back end: overlapping effects and looping music.
#pragma once

#include "client/platform/audio_backend.h"

namespace ludo {

// Short sounds: each one-shot takes a free mixer channel, so sounds started together all play.
class EffectsChannel {
 public:
  explicit EffectsChannel(AudioBackend& backend) : backend_(&backend) {}

  float volume() const { return backend_->EffectsVolume(); }
  void volume(float v) { backend_->SetEffectsVolume(v); }
  // Switched off, the channel stops its sounds and plays nothing new until switched on again.
  bool enabled() const { return backend_->EffectsEnabled(); }
  void enabled(bool on) { backend_->SetEffectsEnabled(on); }
  const AudioClip* clip() const { return clip_; }
  void clip(const AudioClip* c) { clip_ = c; }

  // Plays `c` once at the channel's volume without cutting the sounds already playing.
  void PlayOneShot(const AudioClip* c) { backend_->PlayEffect(c); }
  void Stop() { backend_->StopEffects(); }
  int playing() const { return backend_->EffectsPlaying(); }

 private:
  AudioBackend* backend_;
  const AudioClip* clip_ = nullptr;
};

// Background music: switching the channel on starts its clip from the beginning, looping (a channel already
// playing goes on).
class MusicChannel {
 public:
  explicit MusicChannel(AudioBackend& backend) : backend_(&backend) {}

  float volume() const { return backend_->MusicVolume(); }
  void volume(float v) { backend_->SetMusicVolume(v); }
  bool enabled() const { return backend_->MusicEnabled(); }
  void enabled(bool on) {
    if (!on) return backend_->SetMusicEnabled(false);
    if (enabled() && playing()) return;   // already on
    backend_->PlayMusicFromStart(clip_);  // starts it when on; while off only makes the clip current
    backend_->SetMusicEnabled(true);
  }
  const AudioClip* clip() const { return clip_; }
  void clip(const AudioClip* c) { clip_ = c; }
  bool playing() const { return backend_->MusicPlaying(); }

 private:
  AudioBackend* backend_;
  const AudioClip* clip_ = nullptr;
};

}  // namespace ludo
