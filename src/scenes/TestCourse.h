#pragma once
// A flat test course for driving until the level scene exists: open ground,
// a few obstacles and a bay, the eight cars of the garage (all inactive but
// the one PlayerCar names, on the course's start point), and a chase camera
// tagged "MainCamera" on it.
#include "engine/World.h"

namespace scenes {

void buildTestCourse(engine::World& world);

}  // namespace scenes
