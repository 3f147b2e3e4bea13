#include "engine/Math.h"

#include <cmath>

namespace engine {
namespace {

Quat axisAngle(float degrees, const Vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }

// Keeps an angle in (-180, 180] and turns -0 into 0, so that reports read well.
float tidyDegrees(float a) {
  while (a > 180.0f) a -= 360.0f;
  while (a <= -180.0f) a += 360.0f;
  if (std::fabs(a) < 1e-4f) a = 0.0f;
  return a;
}

}  // namespace

Quat quatFromEuler(const Vec3& d) {
  return axisAngle(d.y, {0, 1, 0}) * axisAngle(d.x, {1, 0, 0}) * axisAngle(d.z, {0, 0, 1});
}

Vec3 eulerFromQuat(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from it.
  const glm::mat3 m = glm::mat3_cast(q);  // m[column][row]
  const float sinX = -m[2][1];            // row 1, column 2
  float x, y, z;
  if (std::fabs(sinX) < 0.99999f) {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: yaw and roll share one axis
    x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {tidyDegrees(glm::degrees(x)), tidyDegrees(glm::degrees(y)), tidyDegrees(glm::degrees(z))};
}

}  // namespace engine
