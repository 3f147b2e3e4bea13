#pragma once
// Sound data: a clip is interleaved stereo float samples (left, right, left,
// ...) at the mixer's rate, made in code at start-up (ClipSynth.h holds the building blocks). Clips are
// kept by name in a ClipLibrary; a clip never changes or moves once added, so
// sources and the mixer point at it for as long as the library lives (the
// library must outlive the audio system that plays its clips).
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;  // frames per second
inline constexpr int kAudioChannels = 2;        // stereo, interleaved

struct AudioClip {
  std::string name;
  std::vector<float> samples;  // kAudioChannels per frame, interleaved

  std::size_t frames() const { return samples.size() / kAudioChannels; }
  double seconds() const { return static_cast<double>(frames()) / kAudioSampleRate; }
};

class ClipLibrary {
 public:
  // Keeps the clip under its name. Throws ProgrammerError naming the clip when
  // the name is empty or taken, the sample count is not whole stereo frames,
  // the clip is empty, or a sample is not a finite number.
  const AudioClip& add(AudioClip clip);
  // nullptr when there is no clip of that name.
  const AudioClip* find(std::string_view name) const;
  // Throws ProgrammerError naming the clip and the ones there are.
  const AudioClip& get(std::string_view name) const;
  std::size_t size() const { return clips_.size(); }
  std::vector<std::string> names() const;

 private:
  std::deque<AudioClip> clips_;  // a deque: adding never moves the clips already there
};

}  // namespace engine
