#pragma once
// Builds a level file into the scene: one object "LevelNN" holding
//   StartPoint   where the car is placed
//   Ground       static boxes the car drives on
//   Kerbs        low static boxes along the edges
//   Obstacles    static colliders with their tags ("Fuck" costs the attempt)
//   CheckPoints  trigger volumes tagged "point", in the order they are passed,
//                each with a glowing ring and an arrow over it
//   ParkingZone  (parking levels) an untagged trigger with painted bay lines
//   Finish       (finish levels) a trigger tagged "Finish" under a chequered arch
//   <special>    each level-specific object under its own name
//   Scenery      looks: lamps, trees, buildings, spinning props; a prop marked
//                felt is solid as drawn
//   Barriers     walls, railings, fences, bollard rows and deck rails that
//                keep the car on the level, tagged "Fuck" when the level
//                says they cost a chance
// and the level object itself carries its ReferenceRoute, the route the
// autopilot drives to prove the level can be won, and its OffLevelWatcher,
// the safety net that fails the level when the car leaves it.
// Objects with a collider stay unscaled; their looks are "Look" children
// scaled to the size. Nothing here reads files: load the level first.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "level/LevelFile.h"

namespace level {

// Turns its object about its own up axis, in game time: fans, rotors, signs.
class Rotor : public engine::Behaviour {
 public:
  float degreesPerSecond = 0;

  static void describe(engine::ClassBuilder<Rotor>& c);
  void onUpdate() override;
};

engine::Object& buildLevel(engine::World& world, const LevelFile& file, engine::Object* parent = nullptr);

// Hides what the level's start-up hides (level 21's two specials), for
// tools and tests that play or draw a level without the level controller.
void hideAsStartUpDoes(engine::Object& level, const LevelFile& file);

}  // namespace level
