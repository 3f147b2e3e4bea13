/*
 * Turns calls and flags on a source into commands for the world's audio system, which is looked up
 * anew at each use. play() checks the object, the system and the clip in that order before handing
 * over. stop() clears playing_ itself, so the flag falls even where no system is found. Enabling
 * and disabling lead into the same two calls.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.name("AudioSource");
  // Bindings call Play/Stop as the interface names them; volume and loop are
  // private members behind setters, registered under their public names.
  c.operation("Play", &AudioSource::play);
  c.operation("Stop", &AudioSource::stop);
  c.field("volume", &AudioSource::volume_);
  c.field("loop", &AudioSource::loop_);
  CURBSIDE_FIELD(c, playOnEnable);
}
CURBSIDE_REGISTER_CLASS(AudioSource)

void AudioSource::setVolume(float volume) {
  // NaN compares false with both bounds, so the clamp below would store it unchanged.
  if (std::isnan(volume)) {
    Log::error("AudioSource on '" + object().path() + "': a volume that is not a number was refused; keeping " +
               std::to_string(volume_));
    return;
  }
  volume_ = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  // Only a playing source has a voice to adjust; otherwise the value waits in volume_ until the
  // next start() reads it.
  if (auto* system = world().findService<AudioSystem>(); system && playing_) system->apply(*this);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (auto* system = world().findService<AudioSystem>(); system && playing_) system->apply(*this);
}

void AudioSource::play() {
  if (!object().activeInHierarchy() || object().markedForDestroy()) return;
  auto* system = world().findService<AudioSystem>();
  if (!system) {
    if (!warnedNoSystem_)
      Log::warning("AudioSource on '" + object().path() + "': this world has no audio system; nothing is played");
    warnedNoSystem_ = true;
    return;
  }
  if (!clip_) {
    Log::warning("AudioSource on '" + object().path() + "': play() with no clip set; nothing is played");
    return;
  }
  system->start(*this);
}

void AudioSource::stop() {
  if (auto* system = world().findService<AudioSystem>()) system->stop(*this);
  playing_ = false;
}

bool AudioSource::isPlaying() const { return playing_ && world().findService<AudioSystem>() != nullptr; }

void AudioSource::onEnable() {
  if (playOnEnable && clip_) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace engine
