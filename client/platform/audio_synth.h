// Sounds made by code: a mono track that tones and noise bursts are mixed into, and the clip it becomes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ludo {

struct SynthesizedClip {
  std::string key;
  std::vector<float> samples;  // mono, in [-1, 1]
  bool loops = false;          // made to repeat seamlessly (music)
};

// Equal-tempered pitch in Hz of the note `semitones` above A4 (440 Hz); negative is below.
double NoteFrequency(int semitones);

// A mono buffer of `seconds` at `rate` samples per second that sounds are mixed into.
class SynthTrack {
 public:
  SynthTrack(int rate, double seconds);

  // A sine gliding from `from` to `to` Hz over `length` seconds, with a short
  // attack, an exponential decay (time constant `decay`) and a 5 ms fade at
  // its end so that it never clicks. `overtone` adds that much third harmonic.
  void Tone(double start, double length, double from, double to, double amp, double decay, double overtone = 0.0,
            double attack = 0.004);
  // A burst of low-passed white noise (brightness in (0, 1]: higher is sharper).
  void Noise(double start, double length, double amp, double decay, double brightness, std::uint32_t seed);
  // Multiplies the span [start, start + length) by a window that rises over
  // `fade_in` and falls to silence over `fade_out`.
  void Window(double start, double length, double fade_in, double fade_out);
  // The samples scaled so that the loudest one is `peak`.
  std::vector<float> Take(double peak) const;

 private:
  std::size_t Index(double seconds) const { return static_cast<std::size_t>(seconds * rate_ + 0.5); }
  template <class Source>
  void ForEach(double start, double length, Source source);

  int rate_;
  std::vector<double> samples_;
};

}  // namespace ludo
