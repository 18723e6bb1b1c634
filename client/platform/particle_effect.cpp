// Particle burst simulation and drawing.
#include "client/platform/particle_effect.h"

#include <cmath>

#include "client/platform/canvas.h"
#include "client/platform/node.h"
#include "client/platform/time.h"

namespace ludo {

// Simulates a burst of coloured pieces kept in one vector. Play refills the vector with pieces
// launched at random angles, Update moves them by the frame time and drops expired ones, and Draw
// paints the rest. Positions are offsets from the node, so a live burst follows it when it moves.
float ParticleEffect::Unit() {
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  // The low 24 bits divided by 2^24 give a value in [0, 1); a float holds 24 bits exactly, so
  // rounding cannot produce 1.
  return (seed_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleEffect::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleEffect::Play(int count) {
  particles_.clear();
  particles_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    float angle = Unit() * 6.2831853f;
    float v = speed * (0.35f + 0.65f * Unit());
    Color c = palette.empty() ? color_ : palette[static_cast<std::size_t>(Unit() * palette.size()) % palette.size()];
    // Gravity adds to y, so subtracting half of speed launches against it: with speed 520,
    // vertical velocity starts between -780 and 260.
    particles_.push_back({{0, 0}, {std::cos(angle) * v, std::sin(angle) * v - speed * 0.5f}, 0, Unit() * 360.f, c});
  }
}

void ParticleEffect::Update() {
  float dt = Time::deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity.y += gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.spin += 240.f * dt;
  }
  std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleEffect::Draw(Canvas& canvas) {
  Vec3 origin = node()->position();
  for (auto& p : particles_) {
    ImageDraw d;
    d.color = p.color;
    // At age 0.5 of a 2 second lifetime, 0.75 of the alpha remains.
    d.color.a *= 1.f - p.age / lifetime;
    d.dst = {origin.x + p.position.x - particleSize / 2, origin.y + p.position.y - particleSize / 2, particleSize,
             particleSize * 0.6f};
    d.rotation = p.spin;
    canvas.DrawImage(d);
  }
}

}  // namespace ludo
