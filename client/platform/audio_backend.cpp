// SDL_mixer set-up with its driver fallback, clip conversion to the device format, and the two channels.
#include "client/platform/audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>

#include "client/platform/audio_synth.h"
#include "client/platform/log.h"

namespace ludo {
namespace {

constexpr int kMusicChannel = 0;
// A group tag, not a channel number: it covers the mixer channels 1 to kEffectChannels.
constexpr int kEffectsGroup = 1;

std::unique_ptr<AudioBackend> g_default;

// Maps 0..1 to the mixer's 0..128, rounded to the nearest step: 0.5 gives 64, 0.3 gives 38 (from
// 38.4).
int ToMixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

std::string FormatName(SDL_AudioFormat format) {
  // Builds short names for the log: signed 16-bit little-endian gives "s16le", and unsigned 8-bit
  // gives "u8", since byte order means nothing for one byte.
  std::string name = SDL_AUDIO_ISFLOAT(format) ? "f" : SDL_AUDIO_ISSIGNED(format) ? "s" : "u";
  name += std::to_string(SDL_AUDIO_BITSIZE(format));
  if (SDL_AUDIO_BITSIZE(format) > 8) name += SDL_AUDIO_ISBIGENDIAN(format) ? "be" : "le";
  return name;
}

// Mono float samples converted to the device's sample format and channel count.
std::vector<Uint8> ToDeviceFormat(const std::vector<float>& samples, int frequency, SDL_AudioFormat format,
                                  int channels) {
  int bytes = static_cast<int>(samples.size() * sizeof(float));
  SDL_AudioCVT cvt;
  // Source and target rate are the same, so only sample type and channel count change. The result
  // is negative on failure and 0 when no conversion is needed.
  int needed = SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, frequency, format, static_cast<Uint8>(channels), frequency);
  if (needed < 0) return {};
  // SDL converts in place, so the buffer must hold the largest intermediate size, len * len_mult.
  // 100 mono floats take 400 bytes going in; as 16-bit stereo they come out as 100 * 2 * 2 = 400
  // bytes, the length given by len_cvt.
  std::vector<Uint8> buffer(static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1));
  std::memcpy(buffer.data(), samples.data(), static_cast<size_t>(bytes));
  if (needed == 0) {
    buffer.resize(static_cast<size_t>(bytes));
    return buffer;
  }
  cvt.buf = buffer.data();
  cvt.len = bytes;
  if (SDL_ConvertAudio(&cvt) != 0) return {};
  buffer.resize(static_cast<size_t>(cvt.len_cvt));
  return buffer;
}

// True when `dev` holds an entry whose name starts with `prefix`.
bool HasNode(const std::filesystem::path& dev, std::string_view prefix) {
  std::error_code error;
  // With the error_code overload a directory that cannot be opened gives an empty range, so a
  // machine without it simply has no such node.
  for (const auto& entry : std::filesystem::directory_iterator(dev, error))
    if (entry.path().filename().string().starts_with(prefix)) return true;
  return false;
}

// Runs `open` with `drivers` as the SDL audio driver hint at `priority`, then puts the hint back.
template <class Open>
bool WithDriverHint(const std::string& drivers, SDL_HintPriority priority, Open open) {
  const char* hint = SDL_GetHint(SDL_HINT_AUDIODRIVER);
  // Copied because setting the hint may free the string that SDL_GetHint returned.
  std::string previous = hint != nullptr ? hint : "";
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers.c_str(), priority);
  const bool opened = open();
  // The reset also drops the priority. Without it, a value set with override priority would make
  // the plain SDL_SetHint below have no effect.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!previous.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.c_str());
  return opened;
}

}  // namespace

// SDL tries the names from left to right. With a pcmC0D0p node under snd and no dsp node the list
// is "pulseaudio,pipewire,alsa".
std::string AudioDriversFor(const std::filesystem::path& dev) {
  std::string drivers = "pulseaudio,pipewire";
  if (HasNode(dev / "snd", "pcmC")) drivers += ",alsa";
  if (HasNode(dev, "dsp")) drivers += ",dsp";
  return drivers;
}

AudioBackend::AudioBackend(const AudioOptions& options) : asked_frequency_(options.frequency) {
  std::string error, fallback_error;
  const char* chosen = SDL_GetHint(SDL_HINT_AUDIODRIVER);  // the hint, or SDL_AUDIODRIVER from the environment
  const auto open = [&] { return Open(options, error); };
  // A driver that was chosen explicitly is tried as it stands; the probed list is used only when
  // there is no choice.
  bool opened =
      chosen != nullptr && *chosen != '\0' ? open() : WithDriverHint(AudioDriversFor("/dev"), SDL_HINT_NORMAL, open);
  if (!opened && !options.fallbackDriver.empty()) {
    // An override beats SDL_AUDIODRIVER from the environment.
    opened = WithDriverHint(options.fallbackDriver, SDL_HINT_OVERRIDE, [&] { return Open(options, fallback_error); });
  }
  ready_ = opened;
  std::string device = ready_ ? driver_ + ", " + std::to_string(frequency_) + " Hz, " + std::to_string(channels_) +
                                    " channels, " + FormatName(format_)
                              : "";
  // The first attempt alone writes to error, so an empty error together with ready_ means that the
  // fallback was not needed.
  if (ready_ && error.empty()) Log("audio: " + device);
  else if (ready_) Log("audio: no sound device (" + error + "); using " + device);
  else
    Log("audio: no sound device (" + error + "; " + options.fallbackDriver + ": " + fallback_error +
        "); running silent");

  if (ready_) {
    // One music channel plus 16 effect channels makes 17, numbered 0 to 16. They must exist before
    // they can be grouped or given a volume.
    Mix_AllocateChannels(1 + kEffectChannels);
    Mix_ReserveChannels(1);  // channel 0 is the music's; effects never take it
    Mix_GroupChannels(1, kEffectChannels, kEffectsGroup);
    SetEffectsVolume(effects_volume_);
    SetMusicVolume(music_volume_);
  }
}

AudioBackend::~AudioBackend() {
  if (!ready_) return;
  // Playback stops first because the mixer reads the clips' PCM directly. The buffers themselves
  // go with clips_, after this body has closed the device.
  Mix_HaltChannel(-1);
  for (AudioClip& clip : clips_)
    if (clip.chunk_ != nullptr) Mix_FreeChunk(clip.chunk_);  // frees the header, not our PCM
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioBackend& AudioBackend::Default() {
  if (!g_default) g_default = std::make_unique<AudioBackend>();
  return *g_default;
}

void AudioBackend::ShutdownDefault() { g_default.reset(); }

// A failed attempt leaves the audio subsystem as it found it, so the fallback attempt initialises
// it afresh and picks up the changed driver hint.
bool AudioBackend::Open(const AudioOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudioDevice(options.frequency, options.format, options.channels, options.chunkSize, nullptr,
                          SDL_AUDIO_ALLOW_ANY_CHANGE) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Any change of format was allowed, so the real values are read back; AddClips converts to these
  // and not to the requested ones.
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name != nullptr ? name : "?";
  return true;
}

// Samples must already be at clipFrequency(), as no resampling takes place: a clip made at 22050
// Hz would play twice as fast on a 44100 Hz device. A clip that fails to convert stays findable
// but has no chunk, and playing it does nothing.
void AudioBackend::AddClips(std::vector<SynthesizedClip> clips) {
  for (SynthesizedClip& made : clips) {
    AudioClip& clip = clips_.emplace_back();
    clip.key_ = std::move(made.key);
    clip.loops_ = made.loops;
    clip.frames_ = made.samples.size();
    if (!ready_) continue;
    clip.pcm_ = ToDeviceFormat(made.samples, frequency_, format_, channels_);
    // The chunk points into the PCM buffer, which stays put: the clip is in its final place.
    if (!clip.pcm_.empty()) clip.chunk_ = Mix_QuickLoad_RAW(clip.pcm_.data(), static_cast<Uint32>(clip.pcm_.size()));
  }
}

const AudioClip* AudioBackend::Find(std::string_view key) const {
  // Should two clips share a key, the one added first is found.
  for (const AudioClip& clip : clips_)
    if (clip.key_ == key) return &clip;
  return nullptr;
}

std::vector<std::string> AudioBackend::ClipKeys() const {
  std::vector<std::string> keys;
  for (const AudioClip& clip : clips_) keys.push_back(clip.key_);
  return keys;
}

void AudioBackend::PlayEffect(const AudioClip* clip) {
  if (!ready_ || clip == nullptr || clip->chunk_ == nullptr || !effects_enabled_) return;
  int channel = Mix_GroupAvailable(kEffectsGroup);
  // With all 16 channels busy, the effect that has played longest is replaced.
  if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);
  if (channel < 0) return;
  Mix_Volume(channel, ToMixVolume(effects_volume_));
  if (Mix_PlayChannel(channel, clip->chunk_, 0) < 0) return;
  // Counted only after the mixer has accepted the clip, so skipped and refused effects do not show
  // up here.
  ++effects_started_;
  last_effect_volume_ = effects_volume_;
}

void AudioBackend::StopEffects() {
  if (ready_) Mix_HaltGroup(kEffectsGroup);
}

void AudioBackend::SetEffectsVolume(float volume) {
  effects_volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!ready_) return;
  // Applied to every effect channel at once, so sounds already playing change volume too.
  for (int channel = 1; channel <= kEffectChannels; ++channel) Mix_Volume(channel, ToMixVolume(effects_volume_));
}

void AudioBackend::SetEffectsEnabled(bool enabled) {
  effects_enabled_ = enabled;
  if (!enabled) StopEffects();
}

int AudioBackend::EffectsPlaying() const {
  if (!ready_) return 0;
  int playing = 0;
  for (int channel = 1; channel <= kEffectChannels; ++channel) playing += Mix_Playing(channel);
  return playing;
}

void AudioBackend::SetMusicVolume(float volume) {
  music_volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (ready_) Mix_Volume(kMusicChannel, ToMixVolume(music_volume_));
}

void AudioBackend::SetMusicEnabled(bool enabled) {
  // Switching on what is already on must not restart the music from its beginning.
  if (enabled == music_enabled_) return;
  music_enabled_ = enabled;
  if (!enabled) {
    if (ready_) Mix_HaltChannel(kMusicChannel);
  } else {
    StartMusic();
  }
}

void AudioBackend::PlayMusicFromStart(const AudioClip* clip) {
  // Remembered even while music is off, so that SetMusicEnabled(true) can start it later. Only the
  // pointer is kept, so the clip must outlive its use here.
  music_ = clip;
  if (music_enabled_) StartMusic();
}

void AudioBackend::StartMusic() {
  if (!ready_ || music_ == nullptr || music_->chunk_ == nullptr) return;
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, ToMixVolume(music_volume_));
  // The -1 repeats the clip until it is halted, whatever its loops() says.
  Mix_PlayChannel(kMusicChannel, music_->chunk_, -1);
}

bool AudioBackend::MusicPlaying() const { return ready_ && Mix_Playing(kMusicChannel) != 0; }

}  // namespace ludo
