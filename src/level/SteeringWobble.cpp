#include "level/SteeringWobble.h"

#include <algorithm>
#include <cmath>

namespace level {
namespace {

const float kUnitUniform = std::sqrt(3.0f);  // a uniform draw on [-this, this) has a variance of 1

}  // namespace

SteeringWobble::SteeringWobble(std::uint32_t seed, const WobbleShape& shape) : random_(seed), shape_(shape) {}

float SteeringWobble::advance(float dt) {
  if (!(dt > 0) || !(shape_.seconds > 0)) return offset_;
  const float keep = std::exp(-dt / shape_.seconds);
  const float nudge = shape_.spread * std::sqrt(1 - keep * keep) * random_.range(-kUnitUniform, kUnitUniform);
  offset_ = std::clamp(offset_ * keep + nudge, -shape_.bound, shape_.bound);
  return offset_;
}

}  // namespace level
