#pragma once
// The player's input options, from the store into the input state: the key
// and gamepad bindings and the pad's dead zones. Applied when a scene is
// built (so a level reads them once as it starts, never per frame) and by
// the remap list whenever the player rebinds.
#include "engine/World.h"
#include "engine/input/Bindings.h"
#include "engine/input/InputState.h"
#include "platform/PreferenceStore.h"

namespace core {

// The stored bindings (each spoiled entry logged as an error naming the key
// and the entry; that action keeps its default) and dead zones.
void applyInputOptions(platform::PreferenceStore& store, engine::InputState& input);
// The same for the world's input and store, when it has both (one line in a scene's build).
void applyInputOptions(engine::World& world);
// Keeps `bindings` in the store, both devices' texts together.
void storeBindings(platform::PreferenceStore& store, const engine::Bindings& bindings);

}  // namespace core
