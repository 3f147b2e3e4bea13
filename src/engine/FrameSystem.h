#pragma once
// An engine system that takes part in the frame: input, physics, late work
// (camera, panel motion, animators, particles) and rendering. Systems are
// called in the order they were added, in their phase of World::frame.
namespace engine {

class World;

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void input(World&) {}
  virtual void physics(World&) {}
  virtual void late(World&) {}
  virtual void render(World&) {}
};

}  // namespace engine
