#pragma once
// The parking sensors: while the player drives, the distance from the front
// bumper (or the rear one when reversing) to the nearest obstacle, told by a
// beep that quickens as it closes in and holds as a steady tone at 0.3 m or
// nearer (SensorBeep.h), and shown by a bar that fills as it closes in with
// the metres written beside it. Silent, with the bar hidden, beyond the
// range, when not driving, or with the option off.
//
// The options (on/off, the beep's volume) are read at start-up and by
// ReadOptions, never per frame.
#include <cstdint>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/DrivingWatch.h"
#include "level/SensorBeep.h"

namespace level {

class ParkingSensor : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<ParkingSensor>& c);

  // The source the sensor plays on (its own: the volume is the sensor's) and
  // its two sounds: one short beep, and the tone that loops without a seam.
  engine::Ref<engine::AudioSource> beepAudio;
  const engine::AudioClip* beepClip = nullptr;
  const engine::AudioClip* toneClip = nullptr;
  // The bar: its root (shown while something is in range), the fill that
  // grows as the obstacle nears, and the metres beside it ("1.2 m").
  engine::ObjectRef bar;
  engine::Ref<engine::ui::Image> barFill;
  engine::Ref<engine::ui::Text> barText;
  // The driving controls' panel: the sensors work while it is up.
  engine::ObjectRef drivingControls;

  // Takes the options from the store again (after the player changed them).
  void ReadOptions();

  // What the sensors found in the last frame; nothing when all is clear or off.
  std::optional<float> measured() const { return measured_; }
  BeepKind sounding() const { return pace_.kind; }
  std::int64_t beepsPlayed() const { return beeps_; }

  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

 private:
  void sound(const BeepPace& pace);
  void showBar(std::optional<float> distance);
  void hush();

  DrivingWatch watch_;
  bool on_ = true;
  float volume_ = 1;
  std::optional<float> measured_;
  BeepPace pace_;
  float untilNextBeep_ = 0;
  std::int64_t beeps_ = 0;
  int shownTenths_ = -1;
};

}  // namespace level
