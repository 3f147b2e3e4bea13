#pragma once
// The physics world: Bullet under the game's objects.
//
// In the frame's physics phase it runs fixed steps of 0.02 s of game time, as
// many as the frame's game time allows (at most kMaxStepsPerFrame; the rest
// is dropped so a stall never snowballs). So at time scale 0.0001 physics
// practically stops. Before each step it moves colliders whose objects moved
// and applies poses the game set on bodies; after each step it writes bodies'
// poses to their objects, then reports, to the behaviours on both objects:
//   - contact begin, once when two bodies start touching (not again while
//     they rest on each other; again after they part and touch anew), for
//     pairs with a dynamic body on at least one side;
//   - trigger enter, stay (every step) and exit, between a trigger volume and
//     a rigid body (dynamic or kinematic). Static colliders never report.
// Provided to the world as a service; colliders and bodies join it when they
// are enabled and leave when disabled.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine::physics {

class Collider;
class RigidBody;

class PhysicsWorld : public FrameSystem {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr int kMaxStepsPerFrame = 5;

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void physics(World& world) override;
  // One fixed step now (tests and tools); physics() calls it as time allows.
  void step();

  // The first static collider (ground, kerb, wall) on the segment, as the
  // fraction 0..1 along it; nothing when the segment is clear.
  std::optional<float> rayCastStatic(const Vec3& from, const Vec3& to) const;
  // The same for a ball of that radius swept along the segment: the fraction
  // where it first touches, so a point put there keeps `radius` from them all.
  std::optional<float> sphereCastStatic(const Vec3& from, const Vec3& to, float radius) const;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);
  std::int64_t stepsRun() const { return stepsRun_; }

  // Told before each fixed step (the vehicle sets its wheels' forces then).
  class StepListener {
   public:
    virtual ~StepListener() = default;
    virtual void beforeStep(double dt) = 0;
  };
  void addStepListener(StepListener& listener);
  void removeStepListener(StepListener& listener);

  // For the engine's vehicle controller: the Bullet dynamics world.
  void* nativeWorld() const;

  // Called by the components. A static collider or trigger is felt from the
  // next step (or ray) on: added ones join then, in an order that keeps
  // Bullet's tree balanced.
  void add(Collider& c);
  void remove(Collider& c);
  void add(RigidBody& b);
  void remove(RigidBody& b);
  void rebuild(RigidBody& b);  // after its kind or colliders changed

 private:
  struct Impl;
  void syncBeforeStep();
  void syncAfterStep();
  void reportContacts();
  void reportTriggers();

  World& world_;
  std::unique_ptr<Impl> impl_;
  double accumulator_ = 0;
  std::int64_t stepsRun_ = 0;
};

}  // namespace engine::physics
