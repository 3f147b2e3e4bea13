#pragma once
// The parking sensors' two sounds, made in code on first use and kept until
// the program ends (so they outlive every audio system that plays them): a
// short bright beep, and the steady tone that loops without a seam.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace scenes {

namespace clips {
inline constexpr std::string_view kSensorBeep = "SensorBeep";
inline constexpr std::string_view kSensorTone = "SensorTone";
}  // namespace clips

const engine::AudioClip& sensorBeepClip();
const engine::AudioClip& sensorToneClip();

}  // namespace scenes
