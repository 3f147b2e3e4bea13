#pragma once
// Sound data: a clip is interleaved stereo samples (left, right, left, ...)
// at the mixer's rate, made in code at start-up (ClipSynth.h holds the
// building blocks) and kept as 16-bit PCM: half the memory of floats, and the
// mixer turns each sample back into a float as it adds it in, within 1/32768
// of what was made. Clips are kept by name in a ClipLibrary; a clip never
// changes or moves once added, so sources and the mixer point at it for as
// long as the library lives (the library must outlive the audio system that
// plays its clips).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kAudioSampleRate = 48000;  // frames per second
inline constexpr int kAudioChannels = 2;        // stereo, interleaved
// Full scale of a stored sample: 1.0 is stored as 32767, -1.0 as -32767.
inline constexpr float kPcmFullScale = 32767.0f;

struct AudioClip {
  std::string name;
  std::vector<std::int16_t> pcm;  // kAudioChannels per frame, interleaved

  // The clip of these float samples (-1..1; beyond is clamped to full
  // scale), rounded to the nearest stored step. Throws ProgrammerError naming
  // the clip and the sample that is not a finite number.
  static AudioClip fromSamples(std::string name, std::span<const float> samples);
  // Sample i as the mixer plays it.
  float sample(std::size_t i) const { return static_cast<float>(pcm[i]) / kPcmFullScale; }
  std::size_t frames() const { return pcm.size() / kAudioChannels; }
  double seconds() const { return static_cast<double>(frames()) / kAudioSampleRate; }
};

class ClipLibrary {
 public:
  // Keeps the clip under its name. Throws ProgrammerError naming the clip when
  // the name is empty or taken, the sample count is not whole stereo frames,
  // or the clip is empty.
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
