/*
 * Measures one distance per update and hands it to two outputs: sound, a small state machine
 * around a single audio source, and showBar. Whatever rules a measurement out goes through hush,
 * which gives both outputs their empty case. The last pace, the wait for the next beep and the
 * last tenth shown carry over between frames, so each output can tell what has changed.
 */
#include "level/ParkingSensor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/BumperRange.h"
#include "level/GuideColours.h"

namespace level {

void ParkingSensor::describe(engine::ClassBuilder<ParkingSensor>& c) {
  c.name("ParkingSensor");
  CURBSIDE_OPERATION(c, ReadOptions);
  CURBSIDE_FIELD(c, beepAudio);
  CURBSIDE_FIELD(c, bar);
  CURBSIDE_FIELD(c, barFill);
  CURBSIDE_FIELD(c, barText);
  CURBSIDE_FIELD(c, drivingControls);
}
CURBSIDE_REGISTER_CLASS(ParkingSensor)

void ParkingSensor::ReadOptions() {
  auto& store = world().service<platform::PreferenceStore>();
  on_ = core::readToggle(store, core::options::ParkingSensors);
  volume_ = core::readSlider(store, core::options::SensorVolume);
  if (engine::AudioSource* source = beepAudio.get()) source->setVolume(volume_);
}

void ParkingSensor::onStart() {
  ReadOptions();
  showBar(std::nullopt);
}

void ParkingSensor::onDisable() { hush(); }

void ParkingSensor::onUpdate() {
  engine::vehicle::VehicleController* car = on_ ? watch_.car(world()) : nullptr;
  auto* physics = world().findService<engine::physics::PhysicsWorld>();
  if (!car || !physics || !watch_.driving(world(), *car, drivingControls.get())) {
    hush();
    return;
  }
  const GuideCar size{car->tuning.wheelbase, car->tuning.width, car->tuning.length};
  const engine::Transform& pose = car->transform();
  measured_ = bumperRange(*physics, pose.position(), pose.rotation(), size, watch_.reversing(*car));
  sound(beepPaceFor(measured_));
  showBar(measured_);
}

void ParkingSensor::sound(const BeepPace& pace) {
  engine::AudioSource* source = beepAudio.get();
  // The previous kind is saved before pace_ is overwritten, because the steps below depend on the
  // change between the two. pace_ is stored even without a source, so sounding() still answers.
  const BeepKind was = pace_.kind;
  pace_ = pace;
  if (!source) return;
  if (pace.kind == BeepKind::Steady) {
    if (was != BeepKind::Steady) {
      source->setClip(toneClip);
      source->setLoop(true);
      source->play();
    }
    return;
  }
  // Beeps and tone share one source, so looping must be off before the short clip is played, or
  // the beep would repeat by itself.
  if (was == BeepKind::Steady) {
    source->stop();
    source->setLoop(false);
  }
  if (pace.kind == BeepKind::Silent) {
    untilNextBeep_ = 0;  // the first beep of the next approach comes at once
    return;
  }
  // A nearer obstacle shortens the wait already begun, so the beat quickens at once.
  untilNextBeep_ = std::min(untilNextBeep_, pace.interval) - world().time().deltaTime;
  // With 0.5 s left, a new interval of 0.2 s and a frame of 0.02 s, the wait becomes 0.18 s and
  // nothing plays yet.
  if (untilNextBeep_ > 0) return;
  source->setClip(beepClip);
  source->play();
  ++beeps_;
  untilNextBeep_ = pace.interval;
}

void ParkingSensor::showBar(std::optional<float> distance) {
  engine::Object* root = bar.get();
  if (root && root->activeSelf() != distance.has_value()) root->setActive(distance.has_value());
  if (!distance) {
    // No distance of zero or more rounds to -1, so the next reading writes its text even if it
    // equals the last one shown.
    shownTenths_ = -1;
    return;
  }
  if (engine::ui::Image* fill = barFill.get()) {
    fill->setFillAmount(1.0f - *distance / kSensorRange);
    fill->color = guideColourAt(*distance);
  }
  // The words change only when the tenth shown does: a short text, kept in place.
  const int tenths = static_cast<int>(std::lround(*distance * 10));
  if (tenths == shownTenths_) return;
  shownTenths_ = tenths;
  if (engine::ui::Text* words = barText.get()) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d.%d m", tenths / 10, tenths % 10);
    words->text = buffer;
  }
}

void ParkingSensor::hush() {
  measured_.reset();
  // A default pace is Silent: it stops a running tone and clears the wait, but lets a short beep
  // already playing finish.
  sound({});
  showBar(std::nullopt);
}

}  // namespace level
