// AudioPlayer: instance selection, the stored switches, effects gated at call time, music restarts.
#include "client/common/audio_player.h"

#include "client/common/delayed.h"
#include "client/platform/engine.h"
#include "client/platform/log.h"
#include "client/platform/node.h"
#include "client/platform/prefs.h"
#include "client/platform/static_state.h"

namespace ludo {
namespace {

// Static calls find the current player through instance() and act on its two channels. A player
// becomes current in Adopt, reached from OnEnable or from the scene search, which fills the clip
// table shared by all players and applies the stored switches. One-shot sounds meet in Play, which
// tests the switches at the call and leaves the playback to Delayed. Switch changes go through
// SetFxIns and SetMusicIns, which keep volume, flag and stored key in step.
constexpr const char* kEffectsOffKey = "soundEffectOff";
constexpr const char* kMusicOffKey = "musicOff";

Weak<AudioPlayer> g_instance;
const bool g_registered = StaticState::Register([] {
  g_instance = {};
  AudioPlayer::Audios.clear();
  AudioPlayer::MusicSet.Clear();
});

// "Present (1) while off, deleted when on."
void StoreSwitch(const char* offKey, bool on) {
  // A missing key counts as on, so an empty store starts with both switches on. Adopt tests only
  // whether the key exists, not its number.
  if (on) PreferenceStore::Default().DeleteKey(offKey);
  else PreferenceStore::Default().SetInt(offKey, 1);
}

// Depth-first search in which a node's own player wins over those below it. An inactive node ends
// the search of its whole branch.
AudioPlayer* FirstActive(const Node& node) {
  if (!node.activeInHierarchy()) return nullptr;
  if (auto* player = node.GetComponent<AudioPlayer>(); player != nullptr && player->isActiveAndEnabled()) return player;
  for (const auto& child : node.children())
    if (AudioPlayer* found = FirstActive(*child)) return found;
  return nullptr;
}

std::vector<AudioPlayer::Audio> EffectClipsOf(const AudioBackend& backend) {
  std::vector<AudioPlayer::Audio> clips;
  // Looping clips are left out, so they cannot be reached by key through ClipOf.
  for (const std::string& key : backend.ClipKeys())
    if (const AudioClip* clip = backend.Find(key); !clip->loops()) clips.push_back({key, clip});
  return clips;
}

}  // namespace

AudioPlayer::AudioPlayer(AudioBackend& backend) : AudioPlayer(EffectClipsOf(backend), backend.Find("music"), backend) {}

AudioPlayer::AudioPlayer(std::vector<Audio> audios_, const AudioClip* music, AudioBackend& backend)
    : audios(std::move(audios_)), fxSource(backend), musicSource(backend) {
  (void)g_registered;
  musicSource.clip(music);
}

AudioPlayer* AudioPlayer::instance() {
  // The held player is returned without a check that it is still active, so a hidden one stays
  // current until another is adopted or it is gone.
  if (AudioPlayer* current = g_instance.get()) return current;
  Engine* engine = Engine::Current();
  if (engine == nullptr) return nullptr;
  // The scene is searched before the persistent root, so a screen's own player takes precedence.
  AudioPlayer* found = FirstActive(engine->sceneRoot());
  if (found == nullptr) found = FirstActive(engine->persistentRoot());
  if (found != nullptr) found->Adopt();
  return found;
}

void AudioPlayer::OnEnable() { Adopt(); }

void AudioPlayer::Adopt() {
  // Set before the switches are applied: SetMusicIns raises MusicSet, and a handler that calls
  // instance() must get this player instead of starting a new search.
  g_instance = this;
  Audios.clear();
  for (const Audio& audio : audios) Audios.try_emplace(audio.key, audio);
  fxSource.enabled(true);  // a player's effects channel starts switched on
  PreferenceStore& prefs = PreferenceStore::Default();
  // The setters bring volume and flag in line with the store and write back the state just read.
  // MusicSet therefore fires on every adoption, even when nothing changed.
  SetFxIns(!prefs.HasKey(kEffectsOffKey));
  SetMusicIns(!prefs.HasKey(kMusicOffKey));
  // Raised last, so during a first adoption Play still drops sounds requested by a MusicSet
  // handler.
  playerReady = true;
}

const AudioClip* AudioPlayer::ClipOf(std::string_view key) {
  auto it = Audios.find(key);
  return it == Audios.end() ? nullptr : it->second.clip;
}

// With a delay of 0 or less the clip is started before this returns. Otherwise the wait runs on
// the scene's routine host and is dropped with that scene.
void AudioPlayer::Play(const AudioClip* clip, float delay, Gate gate) {
  AudioPlayer* player = instance();
  if (player == nullptr || clip == nullptr || !player->playerReady) return;
  // For example, PlaySFX with a delay of 2 still reaches PlayOneShot if effects are switched off
  // after 1 second, but SetFxIns has by then set the channel's volume to 0.
  if (gate == Gate::Effects && !player->effectsOn) return;
  if (gate == Gate::Voice && !player->voiceEffectsOn) return;
  // The switches were checked now; after the delay only the player's existence matters.
  Delayed::Function(
      [gate](const Weak<AudioPlayer>& target, const AudioClip* c) {
        // This is the player that was current at the call, not necessarily the one current now.
        AudioPlayer* p = target.get();
        if (p == nullptr) return;
        // Switching effects off leaves the channel at volume 0, so a voice clip has to raise it to
        // be heard. It stays at 1 until SetFxIns next sets it.
        if (gate == Gate::Voice) p->fxSource.volume(1);
        p->fxSource.PlayOneShot(c);
      },
      Weak<AudioPlayer>(player), clip, delay);
}

void AudioPlayer::PlaySFX(std::string_view key, float delay) { Play(ClipOf(key), delay, Gate::Effects); }
void AudioPlayer::PlaySFX(const AudioClip* clip, float delay) { Play(clip, delay, Gate::Effects); }
void AudioPlayer::PlayPlayerTurnSFX(std::string_view key, float delay) { Play(ClipOf(key), delay, Gate::Always); }
void AudioPlayer::PlayPlayerTurnSFX(const AudioClip* clip, float delay) { Play(clip, delay, Gate::Always); }
void AudioPlayer::PlayVoiceSFX(std::string_view key, float delay) { Play(ClipOf(key), delay, Gate::Voice); }
void AudioPlayer::PlayVoiceSFX(const AudioClip* clip, float delay) { Play(clip, delay, Gate::Voice); }

void AudioPlayer::SetFxIns(bool on) {
  fxSource.volume(on ? 1.f : 0.f);
  effectsOn = on;
  StoreSwitch(kEffectsOffKey, on);
}

void AudioPlayer::SetMusicIns(bool on) {
  musicSource.volume(on ? 1.f : 0.f);
  musicOn = on;
  StoreSwitch(kMusicOffKey, on);
  musicSource.enabled(on);
  // Fires after flag, store and channel agree, so handlers see the finished state.
  MusicSet.Invoke(musicOn);
}

void AudioPlayer::SwitchFxIns() { SetFxIns(!effectsOn); }
void AudioPlayer::SwitchMusicIns() { SetMusicIns(!musicOn); }

void AudioPlayer::PlayMusicIns() {
  // Switched off before the test, so the channel also ends up off when music is off.
  musicSource.enabled(false);
  if (!musicOn) {
    Log("Returning");
    return;
  }
  musicSource.enabled(true);
}

void AudioPlayer::StopMusicIns() {
  if (!musicOn) {
    Log("Returning");
    return;
  }
  // Only the channel changes; musicOn and the stored key stay, so PlayMusicIns can start the music
  // again.
  musicSource.enabled(false);
}

void AudioPlayer::StopMusicInsfx() {
  // Acts on the effects channel. Within this class only Adopt enables it again; SetFxIns changes
  // just its volume.
  if (effectsOn) fxSource.enabled(false);
}

namespace {
// Runs `op` on the current player, when there is one.
void OnInstance(const std::function<void(AudioPlayer&)>& op) {
  // Without a player the operation is skipped entirely, so a switch set at that time is not stored
  // either.
  if (AudioPlayer* player = AudioPlayer::instance()) op(*player);
}
}  // namespace

void AudioPlayer::SetFx(bool on) {
  OnInstance([on](AudioPlayer& p) { p.SetFxIns(on); });
}
void AudioPlayer::SwitchFx() {
  OnInstance([](AudioPlayer& p) { p.SwitchFxIns(); });
}
void AudioPlayer::SetMusic(bool on) {
  OnInstance([on](AudioPlayer& p) { p.SetMusicIns(on); });
}
void AudioPlayer::SwitchMusic() {
  OnInstance([](AudioPlayer& p) { p.SwitchMusicIns(); });
}
void AudioPlayer::SetVoiceFx(bool on) {
  // Kept on this player alone; another player starts with its own default of true.
  OnInstance([on](AudioPlayer& p) { p.voiceEffectsOn = on; });
}
void AudioPlayer::PlayMusic() {
  OnInstance([](AudioPlayer& p) { p.PlayMusicIns(); });
}
void AudioPlayer::StopMusic() {
  OnInstance([](AudioPlayer& p) { p.StopMusicIns(); });
}
void AudioPlayer::StopMusicFx() {
  OnInstance([](AudioPlayer& p) { p.StopMusicInsfx(); });
}

void AudioPlayer::StopSfx(std::string_view currClip) {
  OnInstance([currClip](AudioPlayer& p) {
    // Looked up inside the callback, after instance() has had the chance to fill the clip table.
    p.fxSource.clip(ClipOf(currClip));
    p.fxSource.Stop();
  });
}

void AudioPlayer::Visualize(const std::string& msg) {
  OnInstance([&msg](AudioPlayer& p) {
    Text* text = p.visualizeTxtComp.get();
    if (text == nullptr) return;
    text->node()->SetActive(false);  // shown again so that its appearance restarts
    text->node()->SetActive(true);
    text->text(msg);
  });
}

}  // namespace ludo
