/*
 * Synthesises two clips at one pitch, the beep through the synth canvas and the tone sample by
 * sample. Each is built by the first call of its accessor and held in a function-local static, so
 * later calls return the same object.
 */
#include "scenes/SensorSounds.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace scenes {
namespace {

// The quarter-second loop in makeTone needs a multiple of 4 here: 2000 gives 500 periods, while
// 2001 would give 500.25 and a jump at the seam.
constexpr double kPitchHz = 2000;  // a sensor's bright, carrying pitch
constexpr float kPeak = 0.5f;

engine::AudioClip makeBeep() {
  engine::synth::Canvas canvas(0.08, false);
  engine::synth::addTone(canvas, 0,
                         engine::synth::Tone{.hz = kPitchHz,
                                             .amp = 0.5,
                                             .length = 0.07,
                                             .attack = 0.004,
                                             .release = 0.02,
                                             .partials = {1, 0.12, 0, 0}});
  return canvas.finish(clips::kSensorBeep, kPeak);
}

// A whole number of the pitch's periods, so the loop's end meets its start.
engine::AudioClip makeTone() {
  constexpr int kFrames = engine::kAudioSampleRate / 4;  // 0.25 s: 500 periods at 2 kHz
  std::vector<float> samples(static_cast<std::size_t>(kFrames) * engine::kAudioChannels);
  for (int frame = 0; frame < kFrames; ++frame) {
    const double phase = 2 * std::numbers::pi * kPitchHz * frame / engine::kAudioSampleRate;
    // The sines have amplitudes 1 and 0.12, so dividing by 1.12 keeps their sum within 1 and the
    // sample within 0.5 * 0.8 = 0.4.
    const auto sample = static_cast<float>(kPeak * 0.8 * (std::sin(phase) + 0.12 * std::sin(2 * phase)) / 1.12);
    const auto first = static_cast<std::size_t>(frame) * engine::kAudioChannels;
    for (std::size_t channel = 0; channel < engine::kAudioChannels; ++channel) samples[first + channel] = sample;
  }
  return engine::AudioClip::fromSamples(std::string(clips::kSensorTone), samples);
}

}  // namespace

const engine::AudioClip& sensorBeepClip() {
  static const engine::AudioClip clip = makeBeep();
  return clip;
}

const engine::AudioClip& sensorToneClip() {
  static const engine::AudioClip clip = makeTone();
  return clip;
}

}  // namespace scenes
