#pragma once
// The counting display of cash: shows `startValue` at once, then every frame
// startValue + (target - startValue) * elapsed / 2 s (32-bit float, truncated
// toward zero, elapsed in game time), and `target` exactly once 2 s have
// passed. It counts down as well. Callers store the new value at once; only
// the display catches up. Several count-ups may write one text: the last to
// end leaves its target.
#include <cstdint>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace core {

inline constexpr float kCountUpSeconds = 2.0f;

// The routine each owner's CountTo starts on itself.
engine::Routine countTo(const engine::World& world, std::int32_t startValue, std::int32_t target,
                        engine::Ref<engine::ui::Text> valueIndicator);

// The value shown after `elapsed` seconds.
std::int32_t countUpValue(std::int32_t startValue, std::int32_t target, float elapsed);

}  // namespace core
