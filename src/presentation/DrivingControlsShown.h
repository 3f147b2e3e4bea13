#pragma once
// Shows the on-screen driving controls to the hands that use them: hidden
// once the keyboard or a gamepad drives (a driving key goes down, a stick,
// trigger or the handbrake button moves), shown again at a touch (any
// pointer press). Hidden, they neither draw nor take a touch, so the touch
// that brings them back presses nothing; nor do they hold a pedal down.
// They start shown: until the player drives, nothing says a finger won't.
//
// It also shows the level's tilt controls ("Set neutral") only while tilt
// steers.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {
struct InputState;
}

namespace presentation {

// Who drove this frame, as the player's hands show it.
enum class DrivingHands : std::uint8_t { NoChange, Touch, KeysOrPad };

class DrivingControlsShown : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<DrivingControlsShown>& c);

  engine::Ref<engine::ui::OpacityGroup> group;  // on the controls' root
  engine::ObjectRef tiltControls;               // shown only while tilt steers; may be empty

  bool shown() const { return shown_; }
  void onUpdate() override;

  // What this frame's input says, given the gamepad's state of the frame
  // before (`padBefore`, updated to this frame's). A touch wins a frame that
  // has both.
  struct PadState {
    float steer = 0, throttle = 0, brake = 0;
    bool handbrake = false;
    bool operator==(const PadState&) const = default;
  };
  static DrivingHands handsThisFrame(const engine::InputState& input, PadState& padBefore);

 private:
  void show(bool on);
  bool shown_ = true;
  PadState pad_;
};

}  // namespace presentation
