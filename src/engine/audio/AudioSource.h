#pragma once
// A sound on an object: one clip at a time, a volume, a loop flag and the
// group whose slider it follows (effects, music, game music).
//
//  - play() starts the clip from its first sample, also when it is playing
//    already; stop() silences it. isPlaying() turns false in the late phase
//    of the frame in which a one-shot clip ran out.
//  - A source whose object is inactive in the hierarchy stops and does not
//    play; with playOnEnable set, it starts whenever its object becomes active.
//  - Sources play through the world's AudioSystem; in a world without one
//    play() does nothing, with one warning per source.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
 public:
  static void describe(ClassBuilder<AudioSource>& c);

  // The clip the next play() starts; a clip playing now goes on until then.
  void setClip(const AudioClip* clip) { clip_ = clip; }
  void setClip(const AudioClip& clip) { clip_ = &clip; }
  const AudioClip* clip() const { return clip_; }
  // 0..1 (clamped), applied at once to the sound playing. A value that is not
  // a number is refused with an error naming the source.
  void setVolume(float volume);
  float volume() const { return volume_; }
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  // Takes effect from the next play().
  void setGroup(AudioGroup group) { group_ = group; }
  AudioGroup group() const { return group_; }
  bool playOnEnable = false;

  void play();
  void stop();
  bool isPlaying() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class AudioSystem;
  const AudioClip* clip_ = nullptr;
  float volume_ = 1;
  bool loop_ = false;
  AudioGroup group_ = AudioGroup::Effects;
  // Kept by the audio system:
  VoiceHandle voice_;
  float voiceVolume_ = 1;  // what the mixer has, to notice a field set by name
  bool voiceLoop_ = false;
  bool playing_ = false;
  bool listed_ = false;  // in the system's list of playing sources
  bool warnedNoSystem_ = false;
};

}  // namespace engine
