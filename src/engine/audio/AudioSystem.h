#pragma once
// The world's sound: the mixer, the output device, the pause of the
// listener (everything the player hears), the group volumes behind the
// sliders and, for the simulator's report, a log of every sound started.
//
// Making one provides it as the service that AudioSources play through;
// destroying it withdraws that (the world must outlive it). Like every frame
// system it runs only once its owner adds it to the world, in the Audio slot
// (FrameSystem.h), and its owner removes it before it dies. In the late
// phase it moves the silent device on by the frame's unscaled step and
// brings each playing source's state up to date.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/Ref.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"

namespace engine {

class World;

struct AudioPlay {
  std::int64_t frame = 0;  // the world's frame when it started (0 before the first)
  std::string source;      // the source's object path
  std::string clip;        // the clip's name
  bool loop = false;
  bool operator==(const AudioPlay&) const = default;
};

class AudioSystem final : public FrameSystem {
 public:
  explicit AudioSystem(World& world, const AudioDeviceOptions& options = {});
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  void late(World& world) override;

  // The listener's pause: while paused nothing advances; resuming goes on
  // where every sound stopped.
  bool paused() const { return mixer_.paused(); }
  void setPaused(bool paused) { mixer_.setPaused(paused); }

  // The master mute (a full-screen ad over the game): silences everything at
  // once and, when lifted, gives back the master volume it found, so the
  // player's group volumes and the sounds themselves are never touched.
  // Muting twice keeps the first volume found.
  void setMuted(bool muted);
  bool muted() const { return muted_; }

  // 0..1, clamped; a value that is not a number is refused with an error.
  void setGroupVolume(AudioGroup group, float volume);
  float groupVolume(AudioGroup group) const { return mixer_.groupVolume(group); }

  const std::vector<AudioPlay>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }
  // On by default; a long windowed run can turn it off.
  void setRecordPlays(bool record) { recordPlays_ = record; }

  Mixer& mixer() { return mixer_; }
  AudioDevice& device() { return *device_; }
  // The silent device when that is the output, else nullptr.
  SilentAudioDevice* silentDevice() { return silent_; }

 private:
  friend class AudioSource;
  void start(AudioSource& source);
  void stop(AudioSource& source);
  void apply(AudioSource& source);

  World& world_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;  // after the mixer: it goes first
  SilentAudioDevice* silent_ = nullptr;
  double lastUnscaledTime_ = 0;
  std::vector<Ref<AudioSource>> playing_;
  std::vector<AudioPlay> plays_;
  bool recordPlays_ = true;
  bool muted_ = false;
  float volumeBeforeMute_ = 1;
};

}  // namespace engine
