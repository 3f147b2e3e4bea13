#pragma once
// The level's driving aids: the guide lines on the ground with their marks'
// words, and the parking sensors with their sound and their distance bar.
// Everything of theirs on the canvas lies in the driving controls' panel, so
// it fades in and out with them and stays under the outcome dialogs:
//
//   GuideLines                  GuideLines (level::GuideLines)
//   |  `- Path                  Left0..Left11, Right0..Right11 (strips), Dash0..Dash2
//   ParkingSensor               ParkingSensor (level::ParkingSensor), its AudioSource
//   PlayPanel (the interface's)
//   |- GuideMark0..2            "0.5 m", "1 m", "3 m", laid where the dashes are seen
//   `- SensorBar                Fill (grows as the obstacle nears), Metres ("1.2 m"); hidden
#include "engine/Object.h"
#include "engine/World.h"

namespace level {
class GuideLines;
class ParkingSensor;
}  // namespace level

namespace scenes {

struct DrivingAids {
  level::GuideLines* guides = nullptr;
  level::ParkingSensor* sensor = nullptr;
};

// `canvas` is the interface's root; `drivingControls` the panel the driving
// controls sit in (the aids work while it is up).
DrivingAids buildDrivingAids(engine::World& world, engine::Object& canvas, engine::Object& drivingControls);

}  // namespace scenes
