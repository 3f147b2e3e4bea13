#pragma once
// The parking bay's detector, on the bay's trigger volume (a level's
// ParkingZone). A body coming into the bay starts the parking meter; the meter
// fills by one step a frame, whatever the time scale, and on the frame it is
// full the level is complete. It keeps no state of its own: a parking under
// way is GameManager::levelComplete (despite the name), and a failed level
// (GameManager::levelFail) holds the meter where it is.
//
//   entry       starts a parking, unless one is under way or the level failed;
//   each frame  while a parking is under way and the level has not failed:
//               shows the meter and adds kFillStep; on the frame the meter is
//               full (the 125th step from empty) the parking ends, the level
//               controller completes the level and the meter is emptied and
//               hidden;
//   exit        hides the meter and empties it. The parking goes on: the next
//               per-frame step shows the meter again, filling from empty.
//
// Every bay of the scene fills the one meter on the screen (`parkingSlider`,
// an object carrying the Image whose fill shows it).
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"

namespace level {

class ParkingDetector : public engine::Behaviour {
 public:
  static constexpr float kFillStep = 0.008f;  // 125 frames from empty to full

  engine::ObjectRef parkingSlider;

  static void describe(engine::ClassBuilder<ParkingDetector>& c);

  // Empties and hides the meter.
  // Spelt so on purpose: the game calls it by this name.
  void ResetParkingDectector();

  // The meter's fill after one step from `fill`, exactly 1 on the step that fills it.
  static float nextFill(float fill);

  void onStart() override;
  void onUpdate() override;
  void onTriggerEnter(engine::Object& other) override;
  void onTriggerExit(engine::Object& other) override;

 private:
  // The Image on `parkingSlider`, or null (said once) when there is none.
  engine::ui::Image* meterFill();

  engine::Ref<engine::ui::Image> fill_;
  engine::ObjectRef fillOf_;  // the meter object `fill_` was taken from
  bool missingMeterSaid_ = false;
};

}  // namespace level
