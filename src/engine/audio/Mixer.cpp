/*
 * Turns commands on voices into one stereo stream. A handle holds a slot's index and the
 * generation the slot had at its start; voiceFor() checks both, so a command with a stale handle
 * does nothing. Slots are freed through release(), whether a voice is stopped, taken or runs out.
 * mix() adds up the voices, each scaled by its own, its group's and the master volume, and limits
 * the sum last.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {
namespace {

float clampVolume(float v) {
  if (!(v > 0.0f)) return 0.0f;  // NaN too
  return v < 1.0f ? v : 1.0f;
}

// Linear up to the knee, then eases towards full scale: loud moments (many
// firework pops at once) round off instead of clipping into a crackle.
constexpr float kKnee = 0.75f;
// Worked through: 0.5 passes unchanged, 1.0 has an over of 1 and gives 0.875, and 2.0 has an over
// of 5 and gives about 0.958. The sign is put back at the end.
float limit(float x) {
  const float a = std::fabs(x);
  if (a <= kKnee) return x;
  const float over = (a - kKnee) / (1.0f - kKnee);
  const float y = kKnee + (1.0f - kKnee) * (over / (1.0f + over));  // slope 1 at the knee, never reaching 1
  return x < 0 ? -y : y;
}

}  // namespace

const char* audioGroupName(AudioGroup group) {
  switch (group) {
    case AudioGroup::Effects: return "effects";
    case AudioGroup::Music: return "music";
    case AudioGroup::GameMusic: return "game music";
  }
  return "effects";
}

Mixer::Mixer() { groupVolume_.fill(1.0f); }

// The caller must hold mutex_, and may use the pointer only while it does: once unlocked, the
// audio thread can end the voice.
Mixer::Voice* Mixer::voiceFor(VoiceHandle h) {
  if (!h || h.index >= kVoices) return nullptr;
  Voice& v = voices_[h.index];
  return v.clip && v.generation == h.generation ? &v : nullptr;
}

// The lookup changes nothing, so the cast only saves writing it twice.
const Mixer::Voice* Mixer::voiceFor(VoiceHandle h) const { return const_cast<Mixer*>(this)->voiceFor(h); }

void Mixer::release(Voice& v) {
  v.clip = nullptr;
  // The new generation makes handles given out for this slot stale. On overflow 0 is skipped,
  // because it marks an empty handle.
  if (++v.generation == 0) v.generation = 1;
}

VoiceHandle Mixer::start(const AudioClip& clip, float volume, bool loop, AudioGroup group) {
  // A looping voice on a clip with no frames would keep mixVoice() in its loop for ever, as it
  // could never fill the buffer.
  if (clip.frames() == 0) {
    Log::warning("audio: clip '" + clip.name + "' has no whole frame of sound; it is not played");
    return {};
  }
  std::unique_lock lock(mutex_);
  Voice* chosen = nullptr;
  for (Voice& v : voices_)
    if (!v.clip) {
      chosen = &v;
      break;
    }
  if (!chosen) {
    // startOrder grows with each start, so the smallest is the oldest: of one-shots numbered 7, 3
    // and 9, number 3 is taken. Looping voices are passed over.
    for (Voice& v : voices_)
      if (!v.loop && (!chosen || v.startOrder < chosen->startOrder)) chosen = &v;
    // Releasing before reuse changes the generation, so the former owner's handle cannot stop or
    // adjust the new sound.
    if (chosen) release(*chosen);
  }
  if (!chosen) {
    // The warning is built and logged without the lock, so the audio thread need not wait for it.
    lock.unlock();
    Log::warning("audio: all " + std::to_string(kVoices) + " voices hold looping sounds; '" + clip.name +
                 "' is not played");
    return {};
  }
  chosen->clip = &clip;
  chosen->position = 0;
  chosen->volume = clampVolume(volume);
  chosen->loop = loop;
  chosen->group = group;
  chosen->startOrder = nextStartOrder_++;
  return VoiceHandle{static_cast<std::uint32_t>(chosen - voices_.data()), chosen->generation};
}

void Mixer::stop(VoiceHandle voice) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voiceFor(voice)) release(*v);
}

void Mixer::setVolume(VoiceHandle voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voiceFor(voice)) v->volume = clampVolume(volume);
}

void Mixer::setLoop(VoiceHandle voice, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = voiceFor(voice)) v->loop = loop;
}

bool Mixer::isPlaying(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  return voiceFor(voice) != nullptr;
}

std::int64_t Mixer::position(VoiceHandle voice) const {
  std::lock_guard lock(mutex_);
  const Voice* v = voiceFor(voice);
  return v ? static_cast<std::int64_t>(v->position) : -1;
}

std::size_t Mixer::playingCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip; }));
}

void Mixer::stopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.clip) release(v);
}

void Mixer::setGroupVolume(AudioGroup group, float volume) {
  std::lock_guard lock(mutex_);
  groupVolume_[static_cast<std::size_t>(group)] = clampVolume(volume);
}

float Mixer::groupVolume(AudioGroup group) const {
  std::lock_guard lock(mutex_);
  return groupVolume_[static_cast<std::size_t>(group)];
}

void Mixer::setMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  masterVolume_ = clampVolume(volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return masterVolume_;
}

void Mixer::setPaused(bool paused) {
  std::lock_guard lock(mutex_);
  paused_ = paused;
}

bool Mixer::paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

std::int64_t Mixer::framesAdvanced() const {
  std::lock_guard lock(mutex_);
  return framesAdvanced_;
}

void Mixer::mixVoice(Voice& v, float gain, float* out, std::size_t frames) {
  const std::size_t clipFrames = v.clip->frames();
  const float pcmGain = gain / kPcmFullScale;  // a stored sample to the float it stands for, at the voice's gain
  std::size_t done = 0;
  while (done < frames) {
    // Copies up to the end of the clip or of the buffer, whichever comes first. A looping clip of
    // 100 frames at position 90, asked for 250, gives runs of 10, 100, 100 and 40 and ends at
    // position 40.
    const std::size_t n = std::min(clipFrames - v.position, frames - done);
    const std::int16_t* src = v.clip->pcm.data() + v.position * kAudioChannels;
    float* dst = out + done * kAudioChannels;
    for (std::size_t i = 0; i < n * kAudioChannels; ++i) dst[i] += static_cast<float>(src[i]) * pcmGain;
    v.position += n;
    done += n;
    if (v.position == clipFrames) {
      // A one-shot that ends exactly with the buffer is released now, not at the next mix, so
      // isPlaying() is false straight away.
      if (!v.loop) {
        release(v);
        return;
      }
      v.position = 0;
    }
  }
}

void Mixer::mix(float* out, std::size_t frames) {
  // Cleared before the pause check, so a paused mixer hands back silence, and before the lock, as
  // only the caller's buffer is touched.
  std::fill(out, out + frames * kAudioChannels, 0.0f);
  std::lock_guard lock(mutex_);
  if (paused_) return;
  for (Voice& v : voices_) {
    if (!v.clip) continue;
    // Worked out anew for each buffer, so a moved slider also reaches sounds already playing.
    const float gain = v.volume * groupVolume_[static_cast<std::size_t>(v.group)] * masterVolume_;
    mixVoice(v, gain, out, frames);
  }
  // Limiting waits for the full sum, since voices that are each within range can exceed it
  // together.
  for (std::size_t i = 0; i < frames * kAudioChannels; ++i) out[i] = limit(out[i]);
  framesAdvanced_ += static_cast<std::int64_t>(frames);
}

}  // namespace engine
