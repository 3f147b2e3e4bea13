/*
 * Converts float samples to 16-bit clips and keeps finished clips under unique names. The checks
 * in add() come before the clip is stored, so a refused clip leaves the library unchanged.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/ClassInfo.h"

namespace engine {

AudioClip AudioClip::fromSamples(std::string name, std::span<const float> samples) {
  AudioClip clip{std::move(name), {}};
  clip.pcm.resize(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Tested before the clamp, which would let a NaN through to lround, where the result is
    // unspecified.
    if (!std::isfinite(samples[i]))
      throw ProgrammerError("audio clip '" + clip.name + "': sample " + std::to_string(i) + " is not a finite number");
    // Halves round away from zero: 0.5 gives 16383.5 and is stored as 16384. The clamp keeps the
    // value within 16 bits, so 2.0 is stored as 32767.
    clip.pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * kPcmFullScale));
  }
  return clip;
}

const AudioClip& ClipLibrary::add(AudioClip clip) {
  if (clip.name.empty()) throw ProgrammerError("an audio clip needs a name");
  if (find(clip.name)) throw ProgrammerError("the clip library already has a clip named '" + clip.name + "'");
  // An empty clip needs its own test, as 0 samples would pass the whole-frame check below.
  if (clip.pcm.empty()) throw ProgrammerError("audio clip '" + clip.name + "' has no samples");
  if (clip.pcm.size() % kAudioChannels != 0)
    throw ProgrammerError("audio clip '" + clip.name + "' has " + std::to_string(clip.pcm.size()) +
                          " samples, not a whole number of stereo frames");
  clips_.push_back(std::move(clip));
  return clips_.back();
}

const AudioClip* ClipLibrary::find(std::string_view name) const {
  for (const AudioClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

const AudioClip& ClipLibrary::get(std::string_view name) const {
  if (const AudioClip* c = find(name)) return *c;
  std::string known;
  // The list of names is built only once the lookup has failed.
  for (const AudioClip& c : clips_) known += (known.empty() ? "" : ", ") + c.name;
  throw ProgrammerError("there is no audio clip named '" + std::string(name) +
                        "' (the library has: " + (known.empty() ? "none" : known) + ")");
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(clips_.size());
  for (const AudioClip& c : clips_) out.push_back(c.name);
  return out;
}

}  // namespace engine
