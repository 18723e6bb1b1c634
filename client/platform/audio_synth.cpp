// The synthesis track: tones with glides and overtones, noise bursts and windows, mixed sample by sample.
#include "client/platform/audio_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ludo {
namespace {

// Builds sounds sample by sample in a buffer of doubles. Tone and Noise each set up a source with
// running state (phase, frequency, filter, envelope), and ForEach calls it once per sample in time
// order, adding the result to what is there. Window scales what has been mixed so far, so sounds
// added later escape it. Take turns the sum into floats at a chosen peak, which lets the mix
// exceed 1 on the way.
constexpr double kTwoPi = 2 * std::numbers::pi;

// A short linear attack, an exponential decay (time constant `decay`) and a 5 ms fade at the end,
// advanced one sample at a time.
class Envelope {
 public:
  Envelope(int rate, double length, double attack, double decay)
      : step_(1.0 / rate), length_(length), attack_(attack), fall_(std::exp(-step_ / decay)) {}
  double Next() {
    // Needs an attack above 0; halfway through it the rise is 0.5, and it stays at 1 afterwards.
    double rise = std::min(1.0, t_ / attack_);
    double end_fade = std::clamp((length_ - t_) / 0.005, 0.0, 1.0);
    double value = rise * level_ * end_fade;
    t_ += step_;
    level_ *= fall_;
    return value;
  }

 private:
  // step_ must stay declared before fall_, whose initializer reads it.
  double step_, length_, attack_, fall_;
  double t_ = 0, level_ = 1;
};

double Wrap(double phase) {
  while (phase >= kTwoPi) phase -= kTwoPi;
  return phase;
}

// sin() from a table with linear interpolation; `phase` in [0, 2 pi).
double FastSin(double phase) {
  constexpr int kSineSteps = 4096;
  static const std::vector<double> table = [] {
    // One extra entry, so that the last step can interpolate towards index i + 1.
    std::vector<double> t(kSineSteps + 1);
    for (int i = 0; i <= kSineSteps; ++i) t[static_cast<size_t>(i)] = std::sin(kTwoPi * i / kSineSteps);
    return t;
  }();
  double x = phase / kTwoPi * kSineSteps;
  int i = std::clamp(static_cast<int>(x), 0, kSineSteps - 1);
  double f = x - i;
  return table[static_cast<size_t>(i)] * (1 - f) + table[static_cast<size_t>(i) + 1] * f;
}

}  // namespace

double NoteFrequency(int semitones) { return 440.0 * std::pow(2.0, semitones / 12.0); }

SynthTrack::SynthTrack(int rate, double seconds)
    : rate_(rate), samples_(static_cast<size_t>(seconds * rate + 0.5), 0.0) {}

template <class Source>
void SynthTrack::ForEach(double start, double length, Source source) {
  size_t first = Index(start), count = Index(length);
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i)
    samples_[first + i] += source(static_cast<double>(i) / rate_);
}

void SynthTrack::Tone(double start, double length, double from, double to, double amp, double decay, double overtone,
                      double attack) {
  // Per-sample recurrences instead of pow/exp/sin calls: a clip set is synthesised at every start-up.
  const double glide = std::pow(to / from, 1.0 / (length * rate_));
  double freq = from;
  double phase = 0, phase3 = 0;  // the fundamental's and the third harmonic's
  Envelope envelope(rate_, length, attack, decay);
  ForEach(start, length, [&](double) {
    const double step = kTwoPi * freq / rate_;
    phase = Wrap(phase + step);
    phase3 = Wrap(phase3 + 3 * step);
    // The same ratio at each sample: from 440 to 880 Hz, the frequency is about 622 Hz at half of
    // `length`.
    freq *= glide;
    double wave = FastSin(phase) + overtone * FastSin(phase3);
    return amp * wave * envelope.Next();
  });
}

void SynthTrack::Noise(double start, double length, double amp, double decay, double brightness, std::uint32_t seed) {
  double smooth = 0;
  Envelope envelope(rate_, length, 0.001, decay);
  ForEach(start, length, [&](double) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    // Maps the 32-bit state to [-1, 1): 0x80000000 gives 0. The seed must not be 0, which the
    // shifts would keep at 0.
    double white = seed / 2147483648.0 - 1.0;
    smooth += brightness * (white - smooth);
    return amp * smooth * envelope.Next();
  });
}

void SynthTrack::Window(double start, double length, double fade_in, double fade_out) {
  size_t first = Index(start), count = Index(length);
  for (size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    double t = static_cast<double>(i) / rate_;
    // With length 1, fade_in 0.1 and fade_out 0.2, the factor is 0.5 at t = 0.05 and again at t =
    // 0.9.
    samples_[first + i] *= std::clamp(std::min(t / fade_in, (length - t) / fade_out), 0.0, 1.0);
  }
}

std::vector<float> SynthTrack::Take(double peak) const {
  double loudest = 0;
  for (double s : samples_) loudest = std::max(loudest, std::fabs(s));
  // A mix whose loudest sample is 2 gets gain 0.4 for a peak of 0.8; a silent track gets 0 instead
  // of a division by zero.
  double gain = loudest > 0 ? peak / loudest : 0;
  std::vector<float> out(samples_.size());
  std::transform(samples_.begin(), samples_.end(), out.begin(),
                 [gain](double s) { return static_cast<float>(s * gain); });
  return out;
}

}  // namespace ludo
