#pragma once
// Where the mixed sound goes.
//
//  - The silent device mixes on the game's thread, in step with the frames:
//    each frame it mixes exactly the frames of that frame's unscaled step
//    (800 at 1/60 s), so the headless game and the tests hear, and advance,
//    the same samples on every machine. It keeps the last frame's mix to look at.
//  - The speaker device (SDL audio) mixes on its own thread, whenever the
//    sound card (or SDL's "dummy" driver) asks for more.
// A speaker device that cannot be opened gives the silent device, with one
// warning line saying why.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string_view name() const = 0;
  // Once a frame, after that frame's sources have started and stopped.
  virtual void advance(double unscaledStep) = 0;
};

class SilentAudioDevice final : public AudioDevice {
 public:
  explicit SilentAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  std::string_view name() const override { return "silent"; }
  void advance(double unscaledStep) override;

  // The frames mixed by the last advance(), interleaved stereo.
  const std::vector<float>& lastMix() const { return lastMix_; }
  std::int64_t framesMixed() const { return framesMixed_; }

 private:
  Mixer& mixer_;
  double elapsed_ = 0;            // s, the sum of the steps
  std::int64_t framesMixed_ = 0;  // frames due for elapsed_, rounded
  std::vector<float> lastMix_;
};

enum class AudioOutput { Silent, Speakers };

struct AudioDeviceOptions {
  AudioOutput output = AudioOutput::Silent;
  // SDL's audio driver to use ("dummy" plays to nowhere in real time); empty:
  // SDL's own choice (the SDL_AUDIODRIVER environment variable, else the first that works).
  std::string driver;
};

// The device the options ask for, or the silent one when speakers cannot be opened.
std::unique_ptr<AudioDevice> openAudioDevice(Mixer& mixer, const AudioDeviceOptions& options);

// SDL audio, in SdlAudioDevice.cpp: nullptr, with the reason in `why`, when it cannot be opened.
std::unique_ptr<AudioDevice> openSdlAudioDevice(Mixer& mixer, const std::string& driver, std::string& why);

}  // namespace engine
