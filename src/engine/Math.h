#pragma once
// Vectors, rotations and the Euler convention used everywhere in the game.
//
// Units: metres, seconds, degrees (in content files, the report and the
// game's code; radians only inside the maths). Axes: Y up, X right, Z forward:
// a car faces +Z. Euler angles (x, y, z) in degrees compose as
//   q = qY(y) * qX(x) * qZ(z)
// i.e. roll about Z first, then pitch about X, then yaw about Y, all in the
// parent's axes. eulerFromQuat returns x in [-90, 90], y and z in (-180, 180].
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);

}  // namespace engine
