/*
 * Drives each given car through each held input on one level and turns every drive that leaves the
 * level into a line of text. surveyCars() picks the cars and surveyInputs() the inputs;
 * surveyEnclosure() crosses the two and hands each pair to holdInput(), with a test of the car's
 * position as the stop condition. Every drive gets a world of its own, so no escape influences the
 * next drive, and the report keeps the order of cars, then inputs.
 */
#include "tools/EnclosureSurvey.h"

#include <algorithm>
#include <cstdio>

#include "engine/World.h"
#include "level/OffLevelWatcher.h"
#include "scenes/CarFleet.h"
#include "tools/LevelDrive.h"

namespace tools {
namespace {

std::string signedNumber(float v) {
  char buf[32];
  // Zero takes the plain format because "%+g" would print it as "+0". Six significant digits also
  // hide float rounding: 0.35f prints as "+0.35".
  std::snprintf(buf, sizeof buf, v == 0 ? "%g" : "%+g", static_cast<double>(v));
  return buf;
}

std::string place(const engine::Vec3& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return buf;
}

std::string seconds(int frames) {
  char buf[32];
  // Frames become game time at the fixed step: 258 frames at 1/60 s give "4.3 s".
  std::snprintf(buf, sizeof buf, "%.1f s", frames * engine::World::kHeadlessStep);
  return buf;
}

}  // namespace

const std::vector<HeldInput>& surveyInputs() {
  // Straight and a little steered reach every edge ahead and behind; full
  // lock circles close to the start and finds what stands beside it.
  static const std::vector<HeldInput> inputs = [] {
    std::vector<HeldInput> out;
    for (const float throttle : {1.0f, -1.0f})
      for (const float steer : {0.0f, 0.35f, -0.35f, 1.0f}) out.push_back({throttle, steer});
    return out;
  }();
  return inputs;
}

std::string describeInput(const HeldInput& input) {
  return "throttle " + signedNumber(input.throttle) + ", steering " + signedNumber(input.steer);
}

std::vector<SurveyCar> surveyCars() {
  const auto& cars = scenes::fleetCars();
  const auto footprint = [](const scenes::CarSettings& c) { return c.tuning.width * c.tuning.length; };
  // Needs at least one car, as both iterators are dereferenced below. On equal footprints
  // minmax_element takes the first smallest and the last biggest; a fleet of one yields the same
  // car twice.
  const auto [smallest, biggest] = std::minmax_element(cars.begin(), cars.end(), [&](const auto& a, const auto& b) {
    return footprint(a) < footprint(b);
  });
  std::vector<SurveyCar> out;
  for (const auto it : {smallest, biggest}) out.push_back({static_cast<int>(it - cars.begin()), it->name});
  return out;
}

std::vector<std::string> surveyEnclosure(const level::LevelFile& file, const std::vector<SurveyCar>& cars) {
  const level::LevelExtent extent = level::levelExtent(file);
  // Holds the extent by reference; both live until this function returns, longer than any drive
  // that calls it.
  const auto left = [&](const engine::Vec3& at) { return level::offLevel(extent, at, kSurveyDrop); };
  std::vector<std::string> escapes;
  for (const SurveyCar& car : cars)
    for (const HeldInput& input : surveyInputs()) {
      const HeldResult r = holdInput(file, car.index, {input.throttle, input.steer, 0, false}, kSurveyFrames, left);
      if (!r.stopped) continue;
      escapes.push_back(level::levelFileName(file.level) + ": enclosure: " + car.name + " held " +
                        describeInput(input) + " left the level at " + place(r.where) + " after " + seconds(r.frame));
    }
  return escapes;
}

}  // namespace tools
