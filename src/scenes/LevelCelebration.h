#pragma once
// The fireworks of a completed level: the object "FireWorksCam", inactive
// until the level controller activates it, with a Camera and the FireWorks
// behaviour, whose particle systems are its children, one per launch point.
//
// Which camera draws: the renderer draws with the enabled camera of the
// highest depth. The fireworks camera rides on the camera tagged
// "MainCamera" (a child at its eye, looking a little higher) with a depth
// above it, so while it is active the player sees the chase camera's view
// of the parked car under an evening sky, with the shells going up and
// bursting over it; deactivated, the chase camera draws again. The camera
// tagged "MainCamera" must therefore be built first.
#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"

namespace scenes {

// One launch point: while its spark system plays, a shell climbs from the
// launch point trailing sparks, bursts near the burst point into the spark
// system's colours, and the next one goes up `interval` s after it.
// Positions are local to the parent. The spark system emits nothing by
// itself (its rate is 0): its bursts are all the shell's.
class FireworkShell : public engine::Behaviour {
 public:
  engine::Ref<engine::ParticleSystem> sparks;  // on this object
  engine::Ref<engine::ParticleSystem> trail;   // on a child, drawn while the shell climbs
  engine::Vec3 launchPoint{0, 0, 0};
  engine::Vec3 burstPoint{0, 10, 0};
  float burstScatter = 2.0f;  // m: each burst lands this far from the burst point, at most, on each axis
  float riseSeconds = 0.8f;
  float interval = 2.5f;  // s from one launch to the next
  float delay = 0.0f;     // s from the start of the show to the first launch
  int burstSize = 150;

  // Game time, like the sparks themselves: bursts wait while the game is paused.
  void onUpdate() override;

 private:
  void launch();

  float clock_ = 0;  // s into this shell's cycle; negative before the first launch
  bool showBegun_ = false;
  bool launchedOnce_ = false;
  bool climbing_ = false;
  engine::Vec3 target_{0, 0, 0};
};

// Builds "FireWorksCam" on the camera tagged "MainCamera" and returns its
// camera, for the level controller's fireWorksCam. Throws ProgrammerError
// when there is no such camera yet.
engine::Ref<engine::Camera> buildFireworks(engine::World& world);

}  // namespace scenes
