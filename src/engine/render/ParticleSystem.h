#pragma once
// Sparks, splashes and fountains: small camera-facing quads that fly from
// the object, fall under gravity and fade, simulated in the late phase with
// the game's step (so a time scale near 0 all but freezes them).
//
// While playing it emits `rate` particles a second; emit(n) adds a burst of
// n at once (fireworks: a burst in all directions, then gravity and drag).
// Particles live in world space: moving the object later does not move the
// ones already emitted. At most `maxParticles` are alive; a burst past that
// emits what fits.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {

class RenderRegistry;

enum class ParticleBlend : std::uint8_t { Additive, Alpha };

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Color startColor;
  float age = 0;       // s
  float lifetime = 1;  // s
};

class ParticleSystem : public Behaviour {
 public:
  bool playOnEnable = true;
  float rate = 20.0f;                            // particles a second while playing
  float lifetimeMin = 1.0f, lifetimeMax = 1.5f;  // s
  float speedMin = 2.0f, speedMax = 4.0f;        // m/s
  // Directions within this angle of the object's +Y; 180 sends them every way.
  float spreadAngle = 20.0f;               // degrees
  float gravityScale = 1.0f;               // of 9.81 m/s^2 downwards
  float drag = 0.0f;                       // share of speed lost per second
  float sizeStart = 0.2f, sizeEnd = 0.1f;  // m
  // Each particle takes one of these at random (white when empty)...
  std::vector<Color> startColors{Color::white()};
  // ... and moves towards endColor over its life when colorOverLifetime is set;
  // its alpha runs from the start colour's to fadeTo.
  bool colorOverLifetime = false;
  Color endColor = Color::white();
  float fadeTo = 0.0f;
  ParticleBlend blend = ParticleBlend::Additive;
  int maxParticles = 1000;

  static void describe(ClassBuilder<ParticleSystem>& c);
  ~ParticleSystem() override;

  void play() { playing_ = true; }
  // Stops emitting; particles in the air live out their lifetime.
  void stop() { playing_ = false; }
  // A burst of `count` particles now (fewer if maxParticles is reached).
  // Returns how many were emitted.
  int emit(std::int32_t count);
  void clear() { particles_.clear(); }
  bool isPlaying() const { return playing_; }

  std::span<const Particle> particles() const { return particles_; }
  std::size_t particleCount() const { return particles_.size(); }
  // How a particle looks now.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  // Advances every particle by dt seconds and emits what the rate asks for.
  void simulate(float dt);

  void onEnable() override;
  void onDisable() override;
  void onLateUpdate() override;

 private:
  void emitOne(const Vec3& origin, const Quat& rotation);
  void emitCallable(std::int32_t count) { emit(count); }

  std::vector<Particle> particles_;
  float pending_ = 0;  // fractional particles carried to the next frame
  bool playing_ = false;
  bool playedOnce_ = false;
  RenderRegistry* registry_ = nullptr;
};

}  // namespace engine
