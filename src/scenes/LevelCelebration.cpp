#include "scenes/LevelCelebration.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ClassInfo.h"
#include "engine/Object.h"
#include "level/FireWorks.h"

namespace scenes {

void FireworkShell::onUpdate() {
  engine::ParticleSystem* burst = sparks.get();
  if (!burst || !burst->isPlaying()) return;
  if (!showBegun_) {
    showBegun_ = true;
    clock_ = -delay;
  }
  const float rise = std::max(riseSeconds, 0.01f);
  const float period = std::max(interval, rise);
  clock_ += world().time().deltaTime;
  if (clock_ < 0) return;
  if (!launchedOnce_) {
    launchedOnce_ = true;
    launch();
  } else if (clock_ >= period) {
    clock_ = std::fmod(clock_, period);
    launch();
  }
  if (!climbing_) return;
  // Fast off the ground, slowing towards the top, as a shell does.
  const float t = std::min(clock_ / rise, 1.0f);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  transform().setLocalPosition(launchPoint + (target_ - launchPoint) * eased);
  if (t < 1.0f) return;
  burst->emit(burstSize);
  if (engine::ParticleSystem* tail = trail.get()) tail->stop();
  climbing_ = false;
}

void FireworkShell::launch() {
  engine::Random& random = world().random();
  const float s = std::max(burstScatter, 0.0f);
  target_ = burstPoint + engine::Vec3{random.range(-s, s), random.range(-s, s), random.range(-s, s)};
  transform().setLocalPosition(launchPoint);
  if (engine::ParticleSystem* tail = trail.get()) tail->play();
  climbing_ = true;
}

namespace {

using engine::Color;
using engine::Vec3;

// The fireworks camera looks this much above the chase camera: more sky, the
// car still low in the frame.
constexpr float kLookUp = 12.0f;  // degrees
const Color kEveningSky = Color::bytes(14, 18, 46);
const Color kEveningHaze = Color::bytes(34, 30, 62);

// One launch point, in the fireworks camera's frame (+Z ahead, +Y up):
// shells climb from below the horizon, far enough ahead that a burst fills a
// good share of the view without covering the car.
struct ShellLook {
  const char* name;
  Vec3 launch, burst;
  float delay, interval;
  std::array<Color, 2> colours;
  bool fadesToEmber;  // the sparks redden as they fall (a willow)
};

const std::array<ShellLook, 5> kShells{{
    {"RedShell",
     {-16, -8, 40},
     {-18, 14, 40},
     0.0f,
     2.3f,
     {Color{1.0f, 0.2f, 0.22f, 1}, Color{1.0f, 0.5f, 0.65f, 1}},
     false},
    {"GreenShell",
     {15, -8, 42},
     {18, 12, 42},
     0.15f,
     2.5f,
     {Color{0.25f, 1.0f, 0.3f, 1}, Color{0.85f, 1.0f, 0.3f, 1}},
     false},
    {"BlueShell",
     {0, -8, 46},
     {0, 18, 46},
     0.3f,
     2.7f,
     {Color{0.25f, 0.45f, 1.0f, 1}, Color{0.7f, 0.3f, 1.0f, 1}},
     false},
    {"GoldShell",
     {-6, -8, 38},
     {-7, 11, 38},
     1.1f,
     2.4f,
     {Color{1.0f, 0.75f, 0.25f, 1}, Color{1.0f, 0.9f, 0.55f, 1}},
     true},
    {"CyanShell",
     {8, -8, 39},
     {9, 10, 39},
     1.6f,
     2.6f,
     {Color{0.25f, 0.9f, 1.0f, 1}, Color{1.0f, 0.3f, 0.8f, 1}},
     false},
}};

// Bright sparks flung every way, slowed by the air and drooping as they fade.
void lookOfBurst(engine::ParticleSystem& sparks, const ShellLook& look) {
  sparks.playOnEnable = false;  // the FireWorks behaviour starts the show
  sparks.rate = 0;              // every spark comes from a burst
  sparks.spreadAngle = 180;
  sparks.speedMin = 9.0f;
  sparks.speedMax = 13.0f;
  sparks.drag = 0.9f;
  sparks.gravityScale = 0.5f;
  sparks.lifetimeMin = 1.4f;
  sparks.lifetimeMax = 2.0f;
  sparks.sizeStart = 0.8f;
  sparks.sizeEnd = 0.3f;
  sparks.startColors.assign(look.colours.begin(), look.colours.end());
  sparks.colorOverLifetime = look.fadesToEmber;
  sparks.endColor = Color{1.0f, 0.3f, 0.08f, 1};
  sparks.fadeTo = 0;
  sparks.blend = engine::ParticleBlend::Additive;
  sparks.maxParticles = 600;
}

// Warm sparks falling from behind the climbing shell.
void lookOfTrail(engine::ParticleSystem& trail) {
  trail.playOnEnable = false;  // its shell plays it at each launch
  trail.rate = 150;
  trail.spreadAngle = 15;  // around the child's +Y, which points down
  trail.speedMin = 0.5f;
  trail.speedMax = 1.5f;
  trail.gravityScale = 0.3f;
  trail.lifetimeMin = 0.3f;
  trail.lifetimeMax = 0.55f;
  trail.sizeStart = 0.35f;
  trail.sizeEnd = 0.05f;
  trail.startColors = {Color{1.0f, 0.75f, 0.4f, 1}};
  trail.fadeTo = 0;
  trail.blend = engine::ParticleBlend::Additive;
  trail.maxParticles = 200;
}

engine::Ref<engine::ParticleSystem> addShell(engine::World& world, engine::Object& parent, const ShellLook& look) {
  engine::Object& shell = world.createObject(look.name, &parent);
  shell.setActive(false);
  shell.transform().setLocalPosition(look.launch);
  auto& sparks = shell.addComponent<engine::ParticleSystem>();
  lookOfBurst(sparks, look);

  engine::Object& tail = world.createObject("Trail", &shell);
  tail.transform().setLocalEuler({180, 0, 0});
  auto& trail = tail.addComponent<engine::ParticleSystem>();
  lookOfTrail(trail);

  auto& driver = shell.addComponent<FireworkShell>();
  driver.sparks = sparks.refAs(&sparks);
  driver.trail = trail.refAs(&trail);
  driver.launchPoint = look.launch;
  driver.burstPoint = look.burst;
  driver.delay = look.delay;
  driver.interval = look.interval;
  driver.riseSeconds = 0.5f;
  driver.burstScatter = 2.5f;
  driver.burstSize = 220;
  return sparks.refAs(&sparks);
}

}  // namespace

engine::Ref<engine::Camera> buildFireworks(engine::World& world) {
  engine::Object* eye = world.findWithTag("MainCamera");
  const engine::Camera* chase = eye ? eye->getComponent<engine::Camera>() : nullptr;
  if (!chase)
    throw engine::ProgrammerError(
        "buildFireworks: build the camera tagged MainCamera first; the fireworks camera rides on it and draws over it");

  engine::Object& root = world.createObject("FireWorksCam", eye);
  root.setActive(false);
  root.transform().setLocalEuler({-kLookUp, 0, 0});
  auto& camera = root.addComponent<engine::Camera>();
  camera.fieldOfView = chase->fieldOfView;
  camera.nearClip = chase->nearClip;
  camera.farClip = chase->farClip;
  camera.depth = chase->depth + 1;
  camera.skyColor = kEveningSky;
  camera.fog = engine::FogSettings{true, kEveningHaze, 45.0f, 160.0f};

  auto& show = root.addComponent<level::FireWorks>();
  for (const ShellLook& look : kShells) show.fireWorks.push_back(addShell(world, root, look));
  return camera.refAs(&camera);
}

}  // namespace scenes
