#pragma once
// The software mixer: a fixed set of voices, each playing one clip from a
// frame position at a volume, summed into stereo float frames at
// kAudioSampleRate, scaled by the voice's group volume and a master volume,
// and gently limited so that many sounds at once never clip harshly.
//
// Threads: the game's thread starts, stops and adjusts voices; the output
// device's thread (or the game's, for the silent device) calls mix(). They
// meet under one mutex that each side holds only briefly: a command, or one
// mix of a device buffer. Nothing here allocates after construction.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/audio/AudioClip.h"

namespace engine {

// What a sound is, for the player's volume sliders.
enum class AudioGroup : std::uint8_t { Effects, Music, GameMusic };
inline constexpr std::size_t kAudioGroupCount = 3;
const char* audioGroupName(AudioGroup group);  // "effects", "music", "game music"

// A voice as started: turns stale when the voice ends or is taken by another sound.
struct VoiceHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: none
  explicit operator bool() const { return generation != 0; }
};

class Mixer {
 public:
  static constexpr std::size_t kVoices = 48;

  Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Starts the clip from its first frame on a free voice. With every voice
  // busy, the one-shot voice that started longest ago is taken; with only
  // looping voices busy, nothing starts and the handle is empty. Volume is
  // clamped to [0, 1]. The clip must outlive the voice.
  VoiceHandle start(const AudioClip& clip, float volume, bool loop, AudioGroup group);
  void stop(VoiceHandle voice);
  void setVolume(VoiceHandle voice, float volume);
  void setLoop(VoiceHandle voice, bool loop);
  // False once a one-shot voice has reached its clip's end, was stopped or taken.
  bool isPlaying(VoiceHandle voice) const;
  // The frame of its clip the voice plays next; -1 when it is not playing.
  std::int64_t position(VoiceHandle voice) const;
  std::size_t playingCount() const;
  void stopAll();

  // Volumes are clamped to [0, 1].
  void setGroupVolume(AudioGroup group, float volume);
  float groupVolume(AudioGroup group) const;
  void setMasterVolume(float volume);
  float masterVolume() const;

  // While paused, mix() gives silence and no voice moves on; resuming goes on
  // from the same frames.
  void setPaused(bool paused);
  bool paused() const;

  // Writes `frames` stereo frames (2 × frames floats) of every playing voice
  // to out, replacing what was there, and moves the voices on.
  void mix(float* out, std::size_t frames);
  // Frames mixed while not paused, since construction.
  std::int64_t framesAdvanced() const;

 private:
  struct Voice {
    const AudioClip* clip = nullptr;  // nullptr: free
    std::size_t position = 0;         // next frame of the clip
    float volume = 1;
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
    std::uint32_t generation = 1;
    std::uint64_t startOrder = 0;
  };
  Voice* voiceFor(VoiceHandle h);
  const Voice* voiceFor(VoiceHandle h) const;
  static void release(Voice& v);
  static void mixVoice(Voice& v, float gain, float* out, std::size_t frames);

  mutable std::mutex mutex_;
  std::array<Voice, kVoices> voices_{};
  std::array<float, kAudioGroupCount> groupVolume_{};
  float masterVolume_ = 1;
  bool paused_ = false;
  std::uint64_t nextStartOrder_ = 1;
  std::int64_t framesAdvanced_ = 0;
};

}  // namespace engine
