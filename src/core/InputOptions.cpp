/*
 * Carries bindings and dead zones between the preference store and the input state. Loading parses
 * the two binding texts straight into the live bindings, gathers what could not be read and logs
 * it, then sets the dead zones; saving turns the bindings back into two texts.
 */
#include "core/InputOptions.h"

#include <string>
#include <vector>

#include "core/PlayerOptions.h"
#include "engine/Log.h"
#include "engine/input/BindingsText.h"

namespace core {

void applyInputOptions(platform::PreferenceStore& store, engine::InputState& input) {
  using core::options::KeyBindings;
  using core::options::PadBindings;
  // Problems from both devices share one list, so a bad key entry does not stop the gamepad text
  // from being read.
  std::vector<std::string> problems =
      engine::readKeyBindings(core::readText(store, KeyBindings), KeyBindings.name, input.bindings);
  for (std::string& p : engine::readPadBindings(core::readText(store, PadBindings), PadBindings.name, input.bindings))
    problems.push_back(std::move(p));
  // The store keeps what it had: the player's other bindings stay theirs,
  // and the next rebinding writes the whole text afresh.
  for (const std::string& p : problems) engine::Log::error("input options: " + p);
  input.padStickDeadZone = core::readSlider(store, core::options::PadStickDeadZone);
  input.padTriggerDeadZone = core::readSlider(store, core::options::PadTriggerDeadZone);
}

// Does nothing unless both services are found.
void applyInputOptions(engine::World& world) {
  auto* store = world.findService<platform::PreferenceStore>();
  auto* input = world.findService<engine::InputState>();
  if (store && input) applyInputOptions(*store, *input);
}

// `operation` is held until the function returns, so both writes fall within its lifetime.
void storeBindings(platform::PreferenceStore& store, const engine::Bindings& bindings) {
  auto operation = store.transaction();
  core::writeText(store, core::options::KeyBindings, engine::keyBindingsText(bindings));
  core::writeText(store, core::options::PadBindings, engine::padBindingsText(bindings));
}

}  // namespace core
