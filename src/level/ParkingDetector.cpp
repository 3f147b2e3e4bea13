/*
 * Turns a trigger entry into a flag held by GameManager, then advances an Image's fill from
 * onUpdate until it is exactly 1. The progress lives in the Image itself, which the other methods
 * reach through meterFill and its cached reference. Once full, the flag is dropped, the controller
 * is called and the meter is reset, in that order.
 */
#include "level/ParkingDetector.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "level/GameManager.h"

namespace level {

void ParkingDetector::describe(engine::ClassBuilder<ParkingDetector>& c) {
  c.name("ParkingDetector");
  CURBSIDE_OPERATION(c, ResetParkingDectector);
  CURBSIDE_FIELD(c, parkingSlider);
}
CURBSIDE_REGISTER_CLASS(ParkingDetector)

// 125 steps of 0.008 in 32-bit floats land a hair off 1 (over or under,
// depending on the order of rounding): the step that comes within half a step
// of full fills the meter exactly, so the level completes on the 125th frame.
float ParkingDetector::nextFill(float fill) {
  // The threshold is 0.996. From 0.984 the sum is about 0.992 and is returned as it is; from 0.992
  // it is about 1, so exactly 1 is returned.
  const float next = fill + kFillStep;
  return next >= 1.0f - kFillStep * 0.5f ? 1.0f : next;
}

engine::ui::Image* ParkingDetector::meterFill() {
  // The lookup runs again when parkingSlider refers to another object or the cached reference is
  // empty. A missing Image is therefore searched for on each call, though reported once.
  if (!(fillOf_ == parkingSlider) || !fill_) {
    fillOf_ = parkingSlider;
    engine::ui::Image* image = parkingSlider ? parkingSlider->getComponent<engine::ui::Image>() : nullptr;
    fill_ = image ? image->refAs(image) : engine::Ref<engine::ui::Image>();
  }
  engine::ui::Image* fill = fill_.get();
  if (!fill && !missingMeterSaid_) {
    missingMeterSaid_ = true;
    engine::Log::error("ParkingDetector on '" + object().path() + "': " +
                       (parkingSlider ? "parkingSlider '" + parkingSlider->path() + "' carries no Image"
                                      : std::string("parkingSlider is not set")) +
                       "; this bay cannot show the parking meter or complete the level");
  }
  return fill;
}

void ParkingDetector::onStart() { meterFill(); }

void ParkingDetector::ResetParkingDectector() {
  if (engine::ui::Image* fill = meterFill()) fill->setFillAmount(0);
  if (engine::Object* meter = parkingSlider.get()) meter->setActive(false);
}

void ParkingDetector::onTriggerEnter(engine::Object&) {
  if (!GameManager::levelComplete && !GameManager::levelFail) GameManager::levelComplete = true;
}

void ParkingDetector::onUpdate() {
  if (GameManager::levelFail || !GameManager::levelComplete) return;
  engine::ui::Image* fill = meterFill();
  if (!fill) return;
  engine::Object& meter = fill->object();
  if (!meter.activeSelf()) meter.setActive(true);
  if (fill->fillAmount() < 1.0f) fill->setFillAmount(nextFill(fill->fillAmount()));
  if (fill->fillAmount() != 1.0f) return;

  // Left set, the flag would make the next update show the emptied meter and start filling it
  // again. It is cleared even when there is no controller to call.
  GameManager::levelComplete = false;
  if (GameManager* manager = GameManager::Instance.get())
    manager->LevelComplete();
  else
    engine::Log::error("ParkingDetector on '" + object().path() +
                       "': the meter is full but there is no level controller (GameManager.Instance) to complete "
                       "the level");
  ResetParkingDectector();
}

void ParkingDetector::onTriggerExit(engine::Object&) {
  engine::ui::Image* fill = meterFill();
  if (!fill) return;
  if (fill->object().activeSelf()) fill->object().setActive(false);
  if (fill->fillAmount() < 1.0f) fill->setFillAmount(0);
}

}  // namespace level
