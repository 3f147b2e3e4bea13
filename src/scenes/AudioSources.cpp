/*
 * Makes a child object of the given parent, adds an audio source in the chosen group and returns a
 * reference to it.
 */
#include "scenes/AudioSources.h"

namespace scenes {

engine::Ref<engine::AudioSource> addAudioSource(engine::World& world, engine::Object& parent, const char* name,
                                                engine::AudioGroup group) {
  auto& source = world.createObject(name, &parent).addComponent<engine::AudioSource>();
  source.setGroup(group);
  return engine::refTo(source);
}

}  // namespace scenes
