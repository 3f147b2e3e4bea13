#include "presentation/DrivingControlsShown.h"

#include <array>

#include "engine/World.h"
#include "engine/input/InputState.h"
#include "engine/vehicle/VehicleController.h"

namespace presentation {
namespace {

using engine::Key;

// The keys that drive the car; Escape, Enter and F11 work the game, not the car.
constexpr std::array kDrivingKeys{Key::Left, Key::Right, Key::Up, Key::Down, Key::W,
                                  Key::A,    Key::S,     Key::D,  Key::Space};

}  // namespace

void DrivingControlsShown::describe(engine::ClassBuilder<DrivingControlsShown>& c) {
  c.name("DrivingControlsShown");
  CURBSIDE_FIELD(c, group);
  CURBSIDE_FIELD(c, tiltControls);
}
CURBSIDE_REGISTER_CLASS(DrivingControlsShown)

namespace {
// The pad's handbrake: whichever button the player has bound to it.
bool padHandbrake(const engine::InputState& input) {
  const engine::PadButton button = input.bindings.of(engine::Action::Handbrake).button;
  return button != engine::PadButton::Count && input.padButton(button);
}
}  // namespace

DrivingHands DrivingControlsShown::handsThisFrame(const engine::InputState& input, PadState& padBefore) {
  for (const engine::Pointer& p : input.pointers)
    if (p.pressed) {
      padBefore = {input.padSteer, input.padThrottle, input.padBrake, padHandbrake(input)};
      return DrivingHands::Touch;
    }
  bool keys = false;
  for (const Key k : kDrivingKeys) keys = keys || input.keyPressed(k);
  // The gamepad drives when it moves off its rest, not while it rests there
  // or is let go: a stick held still after a touch leaves the controls shown.
  const PadState now{input.padSteer, input.padThrottle, input.padBrake, padHandbrake(input)};
  const bool atRest = now == PadState{};
  const bool padMoved = !atRest && !(now == padBefore);
  padBefore = now;
  return keys || padMoved ? DrivingHands::KeysOrPad : DrivingHands::NoChange;
}

void DrivingControlsShown::show(bool on) {
  shown_ = on;
  if (engine::ui::OpacityGroup* g = group.get()) {
    g->alpha = on ? 1.0f : 0.0f;
    g->interactable = on;
    g->receivesPointer = on;
  }
}

void DrivingControlsShown::onUpdate() {
  if (const auto* input = world().findService<engine::InputState>()) {
    const DrivingHands hands = handsThisFrame(*input, pad_);
    if (hands == DrivingHands::Touch && !shown_) show(true);
    if (hands == DrivingHands::KeysOrPad && shown_) show(false);
  }
  using engine::vehicle::VehicleController;
  const bool tilt = VehicleController::useAccelerometer.get() && !VehicleController::useSteeringWheel.get();
  if (engine::Object* t = tiltControls.get(); t && t->activeSelf() != tilt) t->setActive(tilt);
}

}  // namespace presentation
