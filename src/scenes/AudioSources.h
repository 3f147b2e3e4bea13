#pragma once
// The sound sources both scenes give their audio manager: a child object of
// the manager's, named for what it plays, whose source follows one group's
// volume (Mixer.h).
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"

namespace scenes {

engine::Ref<engine::AudioSource> addAudioSource(engine::World& world, engine::Object& parent, const char* name,
                                                engine::AudioGroup group);

}  // namespace scenes
