/*
 * Keeps the live particles in one unordered array and advances it once a frame from onLateUpdate.
 * simulate() first ages, moves and drops what is there, then turns the rate into whole particles
 * and passes them to emit(), which bursts use too, so the cap holds for both. colorOf() and
 * sizeOf() derive the look from age over lifetime, so nothing about it is stored per step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr int kParticleLimit = 100000;

Color lerp(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void ParticleSystem::describe(ClassBuilder<ParticleSystem>& c) {
  c.name("ParticleSystem");
  CURBSIDE_OPERATION(c, play);
  CURBSIDE_OPERATION(c, stop);
  // emit(count) returns how many it emitted; operations return nothing, so a wrapper stands in.
  c.operation("emit", &ParticleSystem::emitCallable);
  CURBSIDE_OPERATION(c, clear);
  CURBSIDE_FIELD(c, rate);
  CURBSIDE_FIELD(c, gravityScale);
  CURBSIDE_FIELD(c, maxParticles);
}
CURBSIDE_REGISTER_CLASS(ParticleSystem)

ParticleSystem::~ParticleSystem() {
  if (registry_) registry_->remove(*this);
}

int ParticleSystem::emit(std::int32_t count) {
  const int limit = std::clamp(maxParticles, 0, kParticleLimit);
  const int room = std::max(0, limit - static_cast<int>(particles_.size()));
  // With maxParticles 1000 and 990 alive, emit(50) makes 10; a negative count makes none.
  const int n = std::clamp(count, 0, room);
  if (n == 0) return 0;
  if (particles_.capacity() < static_cast<std::size_t>(limit)) particles_.reserve(static_cast<std::size_t>(limit));
  const Transform& t = transform();
  const Vec3 origin = t.position();
  const Quat rotation = t.rotation();
  for (int i = 0; i < n; ++i) emitOne(origin, rotation);
  return n;
}

void ParticleSystem::emitOne(const Vec3& origin, const Quat& rotation) {
  Random& random = world().random();
  // A direction in the cone around +Y, even over the cap of the sphere it cuts.
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  const float cosMin = std::cos(spread);
  // Drawing the cosine evenly, not the angle, is what spreads directions evenly over the cap. A
  // spread of 180 gives cosines from -1 to 1, the whole sphere; 0 gives straight up.
  const float cosTheta = random.range(cosMin, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random.range(0.0f, 2.0f * std::numbers::pi_v<float>);
  const Vec3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
  const float speed = random.range(std::min(speedMin, speedMax), std::max(speedMin, speedMax));

  Particle p;
  p.position = origin;
  p.velocity = rotation * local * speed;
  p.startColor =
      startColors.empty()
          ? Color::white()
          : startColors[static_cast<std::size_t>(random.range(0, static_cast<std::int32_t>(startColors.size())))];
  // The floor keeps lifetime above zero, since colorOf() and sizeOf() divide by it.
  const float lo = std::max(0.001f, std::min(lifetimeMin, lifetimeMax));
  p.lifetime = random.range(lo, std::max(lo, std::max(lifetimeMin, lifetimeMax)));
  if (p.lifetime <= 0) p.lifetime = lo;
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age, move and drop the dead; order does not matter, so the last fills a gap.
  const Vec3 gravity{0, -kGravity * gravityScale, 0};
  // Drag 0.5 over 0.1 s keeps 0.95 of the velocity; the floor at 0 stops a strong drag from
  // reversing it.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      // The index stays put, as the particle moved into this place has not been aged yet.
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    ++i;
  }
  if (playing_ && rate > 0) {
    // At rate 20 and 0.016 s a step adds 0.32; the fourth reaches 1.28, emits one and carries
    // 0.28.
    pending_ += rate * dt;
    const auto whole = static_cast<std::int32_t>(std::min(pending_, static_cast<float>(kParticleLimit)));
    pending_ -= static_cast<float>(whole);
    // Particles that do not fit under the cap are dropped, not carried over.
    if (whole > 0) emit(whole);
  } else {
    pending_ = 0;
  }
}

Color ParticleSystem::colorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  Color c = colorOverLifetime ? lerp(p.startColor, endColor, t) : p.startColor;
  // Alpha runs to fadeTo even with colorOverLifetime set, so endColor's own alpha has no effect.
  c.a = p.startColor.a + (fadeTo - p.startColor.a) * t;
  return c;
}

float ParticleSystem::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return sizeStart + (sizeEnd - sizeStart) * t;
}

void ParticleSystem::onEnable() {
  registry_ = &RenderRegistry::of(world());
  registry_->add(*this);
  // Only the first enable starts play by itself; later ones leave playing_ as it was, so a stop()
  // outlasts a disable.
  if (playOnEnable && !playedOnce_) playing_ = true;
  playedOnce_ = true;
}

void ParticleSystem::onDisable() {
  if (registry_) registry_->remove(*this);
}

void ParticleSystem::onLateUpdate() { simulate(world().time().deltaTime); }

}  // namespace engine
