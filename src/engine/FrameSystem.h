#pragma once
// An engine system that takes part in the frame: input, physics, late work
// (camera, panel motion, animators, particles) and rendering. Inside each
// phase of World::frame the systems run in the order of their slots below,
// whoever added them and whenever: the order is this list, not the order of
// construction or of adding.
#include <cstdint>

namespace engine {

class World;

// The one order of the systems inside a phase. A slot holds the systems of
// one role; two systems added to one slot run in the order they were added.
enum class SystemSlot : std::uint8_t {
  WindowInput,    // the window's events become input state; it shows the drawn frame last of all
  ScriptedInput,  // the simulator's (or a test's) keys, operation calls and driving
  RouteDriver,    // the autopilot takes the car once the scene's start-up has chosen it
  Physics,        // fixed steps, contacts and triggers
  Ui,             // presses read this frame's input; panel motion and the draw list in the late phase
  Audio,          // the device moves on once the frame's sounds have started
  Screenshot,     // headless drawing of the frame, after everything that draws into it
};

// For messages: the slot's name as the list above spells it.
const char* systemSlotName(SystemSlot slot);

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void input(World&) {}
  virtual void physics(World&) {}
  virtual void late(World&) {}
  virtual void render(World&) {}
};

}  // namespace engine
