/*
 * Keeps sources and the mixer's voices in step. start() gives a source a voice and enters it in
 * playing_; stop() frees the voice but leaves the entry for late() to drop. late() first passes on
 * changed settings, then moves the device on, and only then asks the mixer which voices have
 * ended, so a sound that runs out during that step is noticed in the same frame.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// The clock is read here so that the first late() advances by the time since construction, not by
// the world's whole age.
AudioSystem::AudioSystem(World& world, const AudioDeviceOptions& options)
    : world_(world), device_(openAudioDevice(mixer_, options)), lastUnscaledTime_(world.time().unscaledTime) {
  silent_ = dynamic_cast<SilentAudioDevice*>(device_.get());
  playing_.reserve(Mixer::kVoices);
  world_.provide<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
  for (const Ref<AudioSource>& ref : playing_)
    if (AudioSource* s = ref.get()) {
      // A source can outlive this system. With listed_ left true, a later system's start() would
      // not enter it in its own list.
      s->listed_ = false;
      s->playing_ = false;
      s->voice_ = {};
    }
  // Another system may have been provided since; its registration must stay.
  if (world_.findService<AudioSystem>() == this) world_.provide<AudioSystem>(nullptr);
  world_.removeSystem(*this);  // in case its owner has not: a world never keeps a dead system
  device_.reset();             // the audio thread stops before the mixer goes
}

void AudioSystem::setGroupVolume(AudioGroup group, float volume) {
  if (std::isnan(volume)) {
    Log::error(std::string("audio: a ") + audioGroupName(group) + " volume that is not a number was refused; keeping " +
               std::to_string(mixer_.groupVolume(group)));
    return;
  }
  mixer_.setGroupVolume(group, volume);
}

void AudioSystem::setMuted(bool muted) {
  // Without this, a second mute would save 0 as the volume to give back.
  if (muted == muted_) return;
  muted_ = muted;
  if (muted) {
    volumeBeforeMute_ = mixer_.masterVolume();
    mixer_.setMasterVolume(0);
  } else {
    mixer_.setMasterVolume(volumeBeforeMute_);
  }
}

void AudioSystem::start(AudioSource& source) {
  // Frees the old voice first, so a restart does not sound twice and finds at least this voice
  // free. A stale or empty handle does nothing here.
  mixer_.stop(source.voice_);
  source.voice_ = mixer_.start(*source.clip_, source.volume_, source.loop_, source.group_);
  source.voiceVolume_ = source.volume_;
  source.voiceLoop_ = source.loop_;
  // The handle is empty when the clip has no frame or looping sounds hold every voice.
  source.playing_ = static_cast<bool>(source.voice_);
  if (!source.playing_) return;
  // A source stopped and started again before late() runs is still in the list and must not be
  // entered twice.
  if (!source.listed_) {
    playing_.push_back(source.refAs(&source));
    source.listed_ = true;
  }
  if (recordPlays_)
    plays_.push_back(AudioPlay{world_.time().frame, source.object().path(), source.clip_->name, source.loop_});
}

void AudioSystem::stop(AudioSource& source) {
  mixer_.stop(source.voice_);
  source.voice_ = {};
  source.playing_ = false;
}

void AudioSystem::apply(AudioSource& source) {
  // Comparing with what the mixer was last given spares its lock when nothing changed.
  if (source.volume_ != source.voiceVolume_) {
    mixer_.setVolume(source.voice_, source.volume_);
    source.voiceVolume_ = source.volume_;
  }
  if (source.loop_ != source.voiceLoop_) {
    mixer_.setLoop(source.voice_, source.loop_);
    source.voiceLoop_ = source.loop_;
  }
}

void AudioSystem::late(World& world) {
  // A volume or loop flag set by name since the last frame goes into this frame's mix.
  for (const Ref<AudioSource>& ref : playing_)
    if (AudioSource* s = ref.get(); s && s->playing_) apply(*s);
  const double now = world.time().unscaledTime;
  device_->advance(now - lastUnscaledTime_);
  lastUnscaledTime_ = now;
  // Then the sources that ran out (or went) leave the list; a swap-remove
  // keeps this free of allocation.
  for (std::size_t i = 0; i < playing_.size();) {
    AudioSource* s = playing_[i].get();
    if (s && s->playing_) s->playing_ = mixer_.isPlaying(s->voice_);
    if (s && s->playing_) {
      ++i;
      continue;
    }
    if (s) {
      s->listed_ = false;
      s->voice_ = {};
    }
    // i stays where it is, so the entry moved in from the back is examined next.
    playing_[i] = playing_.back();
    playing_.pop_back();
  }
}

}  // namespace engine
