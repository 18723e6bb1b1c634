// ParticleEffect: a burst of small coloured pieces (celebrations), simulated on frame time.
#pragma once

#include <cstdint>
#include <vector>

#include "client/platform/graphic.h"

namespace ludo {

class ParticleEffect : public Graphic {
 public:
  ParticleEffect() { raycastTarget_ = false; }

  // Emits `count` particles from the node's centre; they fly out, fall and fade over `lifetime` seconds.
  void Play(int count = 80);
  void Stop() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }

  float lifetime = 2.0f;
  float speed = 520.f;
  float gravity = 900.f;
  float particleSize = 12.f;
  std::vector<Color> palette{Color::Rgb(0xE53935), Color::Rgb(0x1E88E5), Color::Rgb(0x43A047), Color::Rgb(0xFDD835)};
  bool playOnEnable = false;

  void OnEnable() override;
  void Update() override;
  void Draw(Canvas& canvas) override;

 private:
  struct Particle {
    Vec2 position, velocity;
    float age, spin;
    Color color;
  };
  float Unit();  // visual randomness of its own, so scripted dice are never consumed by effects
  std::vector<Particle> particles_;
  std::uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace ludo
