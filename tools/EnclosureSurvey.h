#pragma once
// The enclosure survey: proof that a level keeps the car on it. For the
// smallest and the biggest car of the garage, each of the eight held inputs
// (throttle +1 and -1, each with steering 0, +0.35, -0.35 and +1, full lock)
// is held for 1,200 frames (20 s) from the start, the level built as the game
// builds it and alone in a bare world. The car must stay on the level all the
// while: never more than kSurveyDrop below its lowest ground and never
// outside the bounds of the safety net (level::OffLevelWatcher). Each escape
// is named with the level's file, the car, the input, where it left and when:
//   level05.json: enclosure: Goliath held throttle -1, steering +0.35 left the level at (12.40, -1.02, -30.10)
//   after 4.3 s
#include <string>
#include <vector>

#include "engine/vehicle/VehicleController.h"
#include "level/LevelFile.h"

namespace tools {

inline constexpr int kSurveyFrames = 1200;
// Below the lowest ground by more than this, the car has gone over an edge:
// less than the safety net's 3 m, so the survey sees an escape the frame it
// begins, and more than a car sinks on its springs or rocks over a kerb.
inline constexpr float kSurveyDrop = 1.0f;

struct HeldInput {
  float throttle = 0;
  float steer = 0;
};
// The eight, in the order they are driven and reported.
const std::vector<HeldInput>& surveyInputs();
// "throttle +1, steering -0.35"
std::string describeInput(const HeldInput& input);

struct SurveyCar {
  int index = 0;     // in the garage
  std::string name;  // "Pip"
};
// The garage's smallest and biggest car by footprint (width x length).
std::vector<SurveyCar> surveyCars();

// Every escape from the level; empty when it is enclosed.
std::vector<std::string> surveyEnclosure(const level::LevelFile& file, const std::vector<SurveyCar>& cars);

}  // namespace tools
