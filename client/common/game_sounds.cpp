// The game's sound clips, made by code at start-up: dice, steps, safe squares, captures, the winner, turns, music.
#include "client/common/game_sounds.h"

#include <cstdint>

#include "client/platform/audio_synth.h"

namespace ludo {
namespace {

// Notes counted in semitones from A4.
constexpr int C4 = -9, E4 = -5, G4 = -2, A3 = -12, F3 = -16, G3 = -14, B3 = -10, D4 = -7;
constexpr int C5 = 3, E5 = 7, G5 = 10, C6 = 15, E6 = 19, G6 = 22, A5 = 12;

// A dice shaken in a cup: irregular clacks of bright noise over a wooden thump.
std::vector<float> DiceRattle(int rate) {
  SynthTrack track(rate, 0.5);
  const double hits[] = {0.0, 0.055, 0.125, 0.18, 0.26, 0.33, 0.42};
  std::uint32_t seed = 0x9e3779b9u;
  for (double at : hits) {
    track.Noise(at, 0.05, 0.9, 0.008, 0.55, seed += 0x6d2b79f5u);
    track.Tone(at, 0.04, 210, 160, 0.35, 0.012);
  }
  return track.Take(0.7);
}

// A token stepping onto a square: a short pitched pop.
std::vector<float> Pop(int rate) {
  SynthTrack track(rate, 0.09);
  track.Tone(0, 0.09, 760, 420, 1.0, 0.022, 0.15, 0.002);
  return track.Take(0.6);
}

// Landing on a safe square: two soft bell partials a fifth apart.
std::vector<float> Chime(int rate) {
  SynthTrack track(rate, 0.8);
  track.Tone(0, 0.8, NoteFrequency(C6), NoteFrequency(C6), 1.0, 0.28, 0.0, 0.01);
  track.Tone(0.03, 0.77, NoteFrequency(G6), NoteFrequency(G6), 0.6, 0.22, 0.0, 0.01);
  return track.Take(0.5);
}

// A captured token: a blip sliding down two octaves.
std::vector<float> Descend(int rate) {
  SynthTrack track(rate, 0.4);
  track.Tone(0, 0.4, 880, 220, 1.0, 0.18, 0.3);
  return track.Take(0.6);
}

// The winner: a rising C major arpeggio that rings on as a chord.
std::vector<float> Fanfare(int rate) {
  SynthTrack track(rate, 1.4);
  const int notes[] = {C5, E5, G5, C6, E6};
  for (int i = 0; i < 5; ++i) {
    double at = 0.12 * i;
    track.Tone(at, 1.4 - at, NoteFrequency(notes[i]), NoteFrequency(notes[i]), 1.0, 0.45, 0.2);
  }
  return track.Take(0.7);
}

// A new turn: a bell with its inharmonic partial.
std::vector<float> Bell(int rate) {
  SynthTrack track(rate, 0.6);
  track.Tone(0, 0.6, NoteFrequency(A5), NoteFrequency(A5), 1.0, 0.22, 0.0, 0.003);
  track.Tone(0, 0.6, NoteFrequency(A5) * 2.76, NoteFrequency(A5) * 2.76, 0.35, 0.09, 0.0, 0.003);
  return track.Take(0.5);
}

// Eight seconds of C, Am, F, G: a soft pad, a bass note and plucked chord
// tones per chord. Each chord fades in from and out to silence, so the clip
// repeats without a click.
std::vector<float> Music(int rate) {
  constexpr double kChord = 2.0;
  const int chords[4][3] = {{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}};
  SynthTrack track(rate, 4 * kChord);
  for (int c = 0; c < 4; ++c) {
    double at = c * kChord;
    for (int note : chords[c]) {
      double f = NoteFrequency(note);
      track.Tone(at, kChord, f, f, 0.22, 6.0, 0.1, 0.35);
    }
    double root = NoteFrequency(chords[c][0] - 12);
    track.Tone(at, kChord, root, root, 0.3, 3.0, 0.0, 0.05);
    for (int beat = 0; beat < 4; ++beat) {
      double f = NoteFrequency(chords[c][beat % 3] + 12);
      track.Tone(at + 0.5 * beat, 0.45, f, f, 0.12, 0.15, 0.0, 0.003);
    }
    track.Window(at, kChord, 0.02, 0.12);
  }
  return track.Take(0.4);
}

}  // namespace

std::vector<SynthesizedClip> GameClips(int frequency) {
  std::vector<SynthesizedClip> clips;
  clips.push_back({"diceMove", DiceRattle(frequency)});
  clips.push_back({"move", Pop(frequency)});
  clips.push_back({"safe", Chime(frequency)});
  clips.push_back({"cut", Descend(frequency)});
  clips.push_back({"win", Fanfare(frequency)});
  clips.push_back({"turn", Bell(frequency)});
  clips.push_back({"music", Music(frequency), true});
  return clips;
}

AudioBackend& WithGameSounds(AudioBackend& backend) {
  if (backend.Find("music") == nullptr) backend.AddClips(GameClips(backend.clipFrequency()));
  return backend;
}

AudioBackend& GameAudio() { return WithGameSounds(AudioBackend::Default()); }

}  // namespace ludo
