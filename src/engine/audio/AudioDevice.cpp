#include "engine/audio/AudioDevice.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

void SilentAudioDevice::advance(double unscaledStep) {
  if (!(unscaledStep > 0.0) || !std::isfinite(unscaledStep)) {
    lastMix_.clear();
    return;
  }
  elapsed_ += unscaledStep;
  // Rounding the running total, not each step, keeps the count exact over
  // hours of frames whatever the step.
  const auto due = static_cast<std::int64_t>(std::llround(elapsed_ * kAudioSampleRate));
  const std::int64_t frames = due - framesMixed_;
  if (frames <= 0) {
    lastMix_.clear();
    return;
  }
  lastMix_.resize(static_cast<std::size_t>(frames) * kAudioChannels);  // keeps its capacity from frame to frame
  mixer_.mix(lastMix_.data(), static_cast<std::size_t>(frames));
  framesMixed_ = due;
}

std::unique_ptr<AudioDevice> openAudioDevice(Mixer& mixer, const AudioDeviceOptions& options) {
  if (options.output == AudioOutput::Speakers) {
    std::string why;
    if (auto device = openSdlAudioDevice(mixer, options.driver, why)) return device;
    Log::warning("audio: cannot open the sound output (" + why + "); the game goes on without sound");
  }
  return std::make_unique<SilentAudioDevice>(mixer);
}

}  // namespace engine
