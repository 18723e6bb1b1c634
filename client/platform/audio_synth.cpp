// Synthesis of the effect clips (tones, noise bursts) and of the looping chord music.
#include "client/platform/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace ludo {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Equal-tempered pitch of a note counted in semitones from A4 (440 Hz).
double Note(int semitones_from_a4) { return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0); }
constexpr int C4 = -9, E4 = -5, G4 = -2, A3 = -12, F3 = -16, G3 = -14, B3 = -10, D4 = -7;
constexpr int C5 = 3, E5 = 7, G5 = 10, C6 = 15, E6 = 19, G6 = 22, A5 = 12;

// A mono buffer that sounds are mixed into.
class Track {
 public:
  Track(int rate, double seconds)
      : rate_(rate), samples_(static_cast<size_t>(seconds * rate + 0.5), 0.0) {}

  // A sine gliding from `from` to `to` Hz over `length` seconds, with a short
  // attack, an exponential decay (time constant `decay`) and a 5 ms fade at
  // its end so that it never clicks. `overtone` adds that much third harmonic.
  void Tone(double start, double length, double from, double to, double amp, double decay,
            double overtone = 0.0, double attack = 0.004) {
    // Per-sample recurrences instead of pow/exp/sin calls: a clip set is synthesised at every start-up.
    const double glide = std::pow(to / from, 1.0 / (length * rate_));
    double freq = from;
    double phase = 0, phase3 = 0;  // the fundamental's and the third harmonic's
    Envelope envelope(rate_, length, attack, decay);
    ForEach(start, length, [&](double) {
      const double step = kTwoPi * freq / rate_;
      phase = Wrap(phase + step);
      phase3 = Wrap(phase3 + 3 * step);
      freq *= glide;
      double wave = FastSin(phase) + overtone * FastSin(phase3);
      return amp * wave * envelope.Next();
    });
  }

  // A burst of low-passed white noise (brightness in (0, 1]: higher is sharper).
  void Noise(double start, double length, double amp, double decay, double brightness,
             std::uint32_t seed) {
    double smooth = 0;
    Envelope envelope(rate_, length, 0.001, decay);
    ForEach(start, length, [&](double) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      double white = seed / 2147483648.0 - 1.0;
      smooth += brightness * (white - smooth);
      return amp * smooth * envelope.Next();
    });
  }

  // Multiplies the span [start, start + length) by a window that rises over
  // `fade_in` and falls to silence over `fade_out`.
  void Window(double start, double length, double fade_in, double fade_out) {
    size_t first = Index(start), count = Index(length);
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
      double t = static_cast<double>(i) / rate_;
      samples_[first + i] *= std::clamp(std::min(t / fade_in, (length - t) / fade_out), 0.0, 1.0);
    }
  }

  // The samples scaled so that the loudest one is `peak`.
  std::vector<float> Take(double peak) const {
    double loudest = 0;
    for (double s : samples_) loudest = std::max(loudest, std::fabs(s));
    double gain = loudest > 0 ? peak / loudest : 0;
    std::vector<float> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(),
                   [gain](double s) { return static_cast<float>(s * gain); });
    return out;
  }

 private:
  // A short linear attack, an exponential decay (time constant `decay`) and a 5 ms fade at the end,
  // advanced one sample at a time.
  class Envelope {
   public:
    Envelope(int rate, double length, double attack, double decay)
        : step_(1.0 / rate), length_(length), attack_(attack), fall_(std::exp(-step_ / decay)) {}
    double Next() {
      double rise = std::min(1.0, t_ / attack_);
      double end_fade = std::clamp((length_ - t_) / 0.005, 0.0, 1.0);
      double value = rise * level_ * end_fade;
      t_ += step_;
      level_ *= fall_;
      return value;
    }

   private:
    double step_, length_, attack_, fall_;
    double t_ = 0, level_ = 1;
  };

  static double Wrap(double phase) {
    while (phase >= kTwoPi) phase -= kTwoPi;
    return phase;
  }

  // sin() from a table with linear interpolation; `phase` in [0, 2 pi).
  static double FastSin(double phase) {
    static const std::vector<double> table = [] {
      std::vector<double> t(kSineSteps + 1);
      for (int i = 0; i <= kSineSteps; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSineSteps);
      return t;
    }();
    double x = phase / kTwoPi * kSineSteps;
    int i = std::clamp(static_cast<int>(x), 0, kSineSteps - 1);
    double f = x - i;
    return table[static_cast<size_t>(i)] * (1 - f) + table[static_cast<size_t>(i) + 1] * f;
  }
  static constexpr int kSineSteps = 4096;

  size_t Index(double seconds) const { return static_cast<size_t>(seconds * rate_ + 0.5); }

  template <class Source>
  void ForEach(double start, double length, Source source) {
    size_t first = Index(start), count = Index(length);
    for (size_t i = 0; i < count && first + i < samples_.size(); ++i)
      samples_[first + i] += source(static_cast<double>(i) / rate_);
  }

  int rate_;
  std::vector<double> samples_;
};

// A dice shaken in a cup: irregular clacks of bright noise over a wooden thump.
std::vector<float> DiceRattle(int rate) {
  Track track(rate, 0.5);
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
  Track track(rate, 0.09);
  track.Tone(0, 0.09, 760, 420, 1.0, 0.022, 0.15, 0.002);
  return track.Take(0.6);
}

// Landing on a safe square: two soft bell partials a fifth apart.
std::vector<float> Chime(int rate) {
  Track track(rate, 0.8);
  track.Tone(0, 0.8, Note(C6), Note(C6), 1.0, 0.28, 0.0, 0.01);
  track.Tone(0.03, 0.77, Note(G6), Note(G6), 0.6, 0.22, 0.0, 0.01);
  return track.Take(0.5);
}

// A captured token: a blip sliding down two octaves.
std::vector<float> Descend(int rate) {
  Track track(rate, 0.4);
  track.Tone(0, 0.4, 880, 220, 1.0, 0.18, 0.3);
  return track.Take(0.6);
}

// The winner: a rising C major arpeggio that rings on as a chord.
std::vector<float> Fanfare(int rate) {
  Track track(rate, 1.4);
  const int notes[] = {C5, E5, G5, C6, E6};
  for (int i = 0; i < 5; ++i) {
    double at = 0.12 * i;
    track.Tone(at, 1.4 - at, Note(notes[i]), Note(notes[i]), 1.0, 0.45, 0.2);
  }
  return track.Take(0.7);
}

// A new turn: a bell with its inharmonic partial.
std::vector<float> Bell(int rate) {
  Track track(rate, 0.6);
  track.Tone(0, 0.6, Note(A5), Note(A5), 1.0, 0.22, 0.0, 0.003);
  track.Tone(0, 0.6, Note(A5) * 2.76, Note(A5) * 2.76, 0.35, 0.09, 0.0, 0.003);
  return track.Take(0.5);
}

// Eight seconds of C, Am, F, G: a soft pad, a bass note and plucked chord
// tones per chord. Each chord fades in from and out to silence, so the clip
// repeats without a click.
std::vector<float> Music(int rate) {
  constexpr double kChord = 2.0;
  const int chords[4][3] = {{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}};
  Track track(rate, 4 * kChord);
  for (int c = 0; c < 4; ++c) {
    double at = c * kChord;
    for (int note : chords[c]) {
      double f = Note(note);
      track.Tone(at, kChord, f, f, 0.22, 6.0, 0.1, 0.35);
    }
    double root = Note(chords[c][0] - 12);
    track.Tone(at, kChord, root, root, 0.3, 3.0, 0.0, 0.05);
    for (int beat = 0; beat < 4; ++beat) {
      double f = Note(chords[c][beat % 3] + 12);
      track.Tone(at + 0.5 * beat, 0.45, f, f, 0.12, 0.15, 0.0, 0.003);
    }
    track.Window(at, kChord, 0.02, 0.12);
  }
  return track.Take(0.4);
}

}  // namespace

std::vector<SynthesizedClip> SynthesizeClips(int frequency) {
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

}  // namespace ludo
