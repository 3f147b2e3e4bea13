#pragma once
// Where the car is headed at its present steering: the paths its bumper
// corners trace as it rolls on, forward from the front bumper or back from
// the rear one. The car turns about a point on its rear axle's line, at
// wheelbase / tan(front-wheel angle) to the side the wheels point, so each
// corner runs on a circle about that point; at a straight wheel the paths
// are straight. Points are in the car's frame on the ground: x right, z
// forward, metres, with the car's centre at the origin (as the vehicle
// controller lays out its axles and chassis box).
#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace level {

struct GuideCar {
  float wheelbase = 2.6f;
  float width = 1.8f;   // the lines are this far apart
  float length = 4.2f;  // bumper to bumper
  float height = 1.4f;  // the body's box over the ground
};

// The marks across the path, in metres travelled from the bumper, nearest
// first: red to the first, yellow to the second, green to the last (the
// path's end).
inline constexpr std::array<float, 3> kGuideMarks{0.5f, 1.0f, 3.0f};
inline constexpr float kGuideLength = kGuideMarks.back();

enum class GuideSide { Left = -1, Right = 1 };

// The signed radius of the rear axle's circle: positive turning right (the
// front wheels' positive angle), negative left; nothing when straight.
std::optional<float> rearAxleTurnRadius(float wheelbase, float steerDegrees);

// The turning centre in the car's frame (on the rear axle's line), or nothing
// when straight.
std::optional<glm::vec2> turningCentre(const GuideCar& car, float steerDegrees);

// Where the bumper corner on that side will be once the car has rolled
// `travelled` metres (>= 0) ahead, or back when reversing.
glm::vec2 guidePoint(const GuideCar& car, float steerDegrees, bool reversing, GuideSide side, float travelled);

// Whether the car's own body comes between an eye and a point, both in the
// car's frame (y up, the car standing on the ground about the origin): the
// body as a box of the car's width and length to a little over half its
// height, with a cabin's box on it to the full height. A mark the body hides
// from the camera (the marks ahead, seen from the bumper view's place behind
// the car) gets no words on screen either. An eye inside the car sees out.
bool carHides(const GuideCar& car, glm::vec3 eye, glm::vec3 point);

}  // namespace level
