/*
 * Maps elapsed time to a number between two amounts, and a routine writes that number to a text
 * each frame until the exact target replaces it.
 */
#include "core/CountUp.h"

#include <algorithm>
#include <string>

#include "engine/World.h"

namespace core {

std::int32_t countUpValue(std::int32_t startValue, std::int32_t target, float elapsed) {
  const float f = std::min(elapsed / kCountUpSeconds, 1.0f);
  // Widened before subtracting: from -2000000000 to 2000000000 the difference does not fit 32
  // bits.
  const float span = static_cast<float>(static_cast<std::int64_t>(target) - startValue);
  return static_cast<std::int32_t>(static_cast<float>(startValue) + span * f);
}

engine::Routine countTo(const engine::World& world, std::int32_t startValue, std::int32_t target,
                        engine::Ref<engine::ui::Text> valueIndicator) {
  auto show = [&valueIndicator](std::int32_t value) {
    if (engine::ui::Text* text = valueIndicator.get()) text->text = std::to_string(value);
  };
  float elapsed = 0;
  for (;;) {
    show(countUpValue(startValue, target, elapsed));
    co_await engine::NextFrame{};
    elapsed += world.time().deltaTime;
    if (!(elapsed < kCountUpSeconds)) break;
  }
  // Taken from the integer itself, as floats above 16777216 skip whole numbers.
  show(target);
}

}  // namespace core
