// Particle systems: bursts, steady emission, stopping, lifetimes, gravity,
// and simulation in game time only while the object is active.
#include <gtest/gtest.h>

#include "engine/OperationCall.h"
#include "engine/render/ParticleSystem.h"
#include "support/WorldFixture.h"

namespace {

using engine::ParticleSystem;

// Runs a particle system inside a test world and checks how many particles are alive and where
// they are after a known number of steps. The fixture builds one emitter and keeps a pointer to
// it; each test then sets its public fields, emits or plays, advances the world and reads the
// particles back. Expected counts come from rate, lifetime and steps of 1/60 s, so a changed step
// length or lifetime changes the numbers too.
class Particles : public testing_support::WorldFixture {
 protected:
  ParticleSystem& make(float rate, bool play = true) {
    build([&](engine::World& w) {
      engine::Object& o = w.createObject("Sparks");
      o.transform().setLocalPosition({1, 2, 3});
      auto& ps = o.addComponent<ParticleSystem>();
      ps.rate = rate;
      ps.playOnEnable = play;
      // Equal bounds make the lifetime exactly one second, so tests that leave it alone can count
      // on 60 steps.
      ps.lifetimeMin = ps.lifetimeMax = 1.0f;
      system = &ps;
    });
    return *system;
  }
  ParticleSystem* system = nullptr;
};

TEST_F(Particles, BurstsEmitTheCountAskedUpToTheLimit) {
  struct Case {
    int maxParticles, already, burst, emitted;
  };
  ParticleSystem& ps = make(0, false);
  // The room left caps a burst: with a limit of 50 and 40 alive, a burst of 30 yields 10. Zero and
  // negative requests yield nothing.
  for (const Case c :
       {Case{1000, 0, 30, 30}, Case{50, 40, 30, 10}, Case{50, 50, 5, 0}, Case{100, 0, -4, 0}, Case{100, 0, 0, 0}}) {
    ps.clear();
    ps.maxParticles = c.maxParticles;
    ps.emit(c.already);
    EXPECT_EQ(ps.emit(c.burst), c.emitted)
        << "limit " << c.maxParticles << ", " << c.already << " alive, burst " << c.burst;
    EXPECT_EQ(ps.particleCount(), static_cast<std::size_t>(c.already + c.emitted));
    for (const engine::Particle& p : ps.particles()) EXPECT_EQ(p.position, engine::Vec3(1, 2, 3));
  }
}

TEST_F(Particles, ABurstCanBeCalledByName) {
  ParticleSystem& ps = make(0, false);
  engine::OperationCall::parse("ParticleSystem.emit(12)").callFirstInstance(world);
  EXPECT_EQ(ps.particleCount(), 12u);
}

TEST_F(Particles, PlayingEmitsAtTheRateInGameTime) {
  ParticleSystem& ps = make(30);
  // Ten seconds outlasts the whole test, so the live count equals the number emitted.
  ps.lifetimeMin = ps.lifetimeMax = 10.0f;
  step(60);
  EXPECT_EQ(ps.particleCount(), 30u);  // one second at 30 a second, no rounding lost
  world.setTimeScale(0.5f);
  step(60);
  // At half speed 60 steps are half a second of game time, adding 15 to the first 30.
  EXPECT_NEAR(static_cast<double>(ps.particleCount()), 45.0, 1.0);
}

TEST_F(Particles, StopStopsEmittingAndTheAirborneOnesLiveOut) {
  ParticleSystem& ps = make(60);
  step(30);
  const std::size_t alive = ps.particleCount();
  ASSERT_GT(alive, 0u);
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  step(1);
  EXPECT_LE(ps.particleCount(), alive);  // none new
  // With the step before it this makes 61 steps, just over the one-second lifetime, so even the
  // youngest is gone.
  step(60);
  EXPECT_EQ(ps.particleCount(), 0u);
  ps.play();
  step(10);
  EXPECT_GT(ps.particleCount(), 0u);
}

TEST_F(Particles, ParticlesDieAfterTheirLifetime) {
  ParticleSystem& ps = make(0, false);
  ps.lifetimeMin = 0.5f;
  ps.lifetimeMax = 1.0f;
  ps.emit(100);
  step(29);  // just under 0.5 s
  EXPECT_EQ(ps.particleCount(), 100u);
  step(32);  // past 1 s
  EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(Particles, GravityBendsThemDownAndColoursFollowTheirLife) {
  ParticleSystem& ps = make(0, false);
  ps.spreadAngle = 0;  // straight up
  ps.speedMin = ps.speedMax = 5.0f;
  ps.lifetimeMin = ps.lifetimeMax = 2.0f;
  ps.startColors = {engine::Color{1, 0, 0, 1}};
  ps.colorOverLifetime = true;
  ps.endColor = engine::Color{0, 0, 1, 1};
  ps.fadeTo = 0.0f;
  ps.emit(1);
  // Half a second is a quarter of the two-second life, which gives the colour mix below: red 0.75,
  // blue 0.25.
  step(30);
  const engine::Particle p = ps.particles()[0];
  // v = 5 - 9.81 t; the 1/60 s steps land within a few centimetres of the curve.
  EXPECT_NEAR(p.velocity.y, 5.0f - 9.81f * 0.5f, 0.01f);
  EXPECT_NEAR(p.position.y, 2.0f + 5.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
  const engine::Color c = ps.colorOf(p);
  EXPECT_NEAR(c.r, 0.75f, 0.01f);
  EXPECT_NEAR(c.b, 0.25f, 0.01f);
  // The end colour has alpha 1, so the drop to 0.75 comes from fadeTo.
  EXPECT_NEAR(c.a, 0.75f, 0.01f);
}

TEST_F(Particles, AnInactiveSystemIsNotSimulated) {
  ParticleSystem& ps = make(0, false);
  ps.emit(5);
  ps.object().setActive(false);
  // Two seconds is twice the lifetime; all five survive because their age stands still too.
  step(120);
  EXPECT_EQ(ps.particleCount(), 5u);
  ps.object().setActive(true);
  step(120);
  EXPECT_EQ(ps.particleCount(), 0u);
}

TEST_F(Particles, AFullSpreadSendsThemEveryWay) {
  ParticleSystem& ps = make(0, false);
  ps.spreadAngle = 180;
  ps.gravityScale = 0;
  ps.emit(400);
  int down = 0, up = 0;
  // The conditional picks which counter is incremented; a velocity of exactly zero counts as up.
  for (const engine::Particle& p : ps.particles()) (p.velocity.y < 0 ? down : up)++;
  EXPECT_GT(down, 120);
  EXPECT_GT(up, 120);
}

}  // namespace
