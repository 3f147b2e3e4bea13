/*
 * Turns a chosen place into a new binding. choose records a Wait, onUpdate polls the input's
 * pressed flags until one fits, and bind writes the result to the input and the store. waiting_ is
 * the only state carried between frames. refresh redraws from the live bindings, which is also
 * what wipes a prompt off the list.
 */
#include "menu/KeyRemap.h"

#include <string>

#include "core/InputOptions.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/input/InputNames.h"
#include "engine/input/InputState.h"
#include "platform/PreferenceStore.h"

namespace menu {
namespace {

using engine::Key;
using engine::PadButton;

constexpr const char* kPressAKey = "Press a key";
constexpr const char* kPressAButton = "Press a button";
constexpr const char* kEmpty = "-";

std::string shown(std::string_view name) { return name == "None" ? kEmpty : std::string(name); }

// The first key (or button) that went down this frame.
std::optional<Key> keyPressed(const engine::InputState& in) {
  // The array index is the enum value, so if several keys go down in one frame the lowest value
  // wins.
  for (std::size_t k = 0; k < in.keysPressed.size(); ++k)
    if (in.keysPressed[k]) return static_cast<Key>(k);
  return std::nullopt;
}
std::optional<PadButton> buttonPressed(const engine::InputState& in) {
  for (std::size_t b = 0; b < in.padButtonsPressed.size(); ++b)
    if (in.padButtonsPressed[b]) return static_cast<PadButton>(b);
  return std::nullopt;
}

}  // namespace

void KeyRemap::describe(engine::ClassBuilder<KeyRemap>& c) {
  c.name("KeyRemap");
  CURBSIDE_OPERATION(c, RestoreDefaults);
  CURBSIDE_OPERATION(c, CancelWait);
}
CURBSIDE_REGISTER_CLASS(KeyRemap)

engine::InputState* KeyRemap::input() { return world().findService<engine::InputState>(); }

void KeyRemap::onStart() {
  // What the store holds, not what the input had: the menu may be the first scene of the run.
  core::applyInputOptions(world());
  refresh();
}

void KeyRemap::onDisable() {
  if (waiting_) CancelWait();
}

void KeyRemap::choose(engine::Action action, Place place) {
  // Count is a size, not a choice; as an index it would reach one past the end of placeTexts.
  if (place == Place::Count || action == engine::Action::Count) return;
  refresh();  // a place waited on before shows its binding again
  waiting_ = Wait{action, place};
  if (auto* t = placeTexts[static_cast<std::size_t>(action)][static_cast<std::size_t>(place)].get())
    t->text = place == Place::Button ? kPressAButton : kPressAKey;
}

void KeyRemap::CancelWait() {
  waiting_.reset();
  refresh();
}

bool KeyRemap::giveUpOnEscape(engine::InputState& in) {
  if (!waiting_ || !in.keyPressed(Key::Escape)) return false;
  // Taken here, so the menu under the list does not go back as well.
  in.keysPressed[static_cast<std::size_t>(Key::Escape)] = false;
  CancelWait();
  return true;
}

void KeyRemap::RestoreDefaults() {
  // Dropped before binding, so that no later key press overwrites a restored default.
  waiting_.reset();
  bind(engine::defaultBindings());
}

void KeyRemap::onUpdate() {
  if (!waiting_) return;
  engine::InputState* in = input();
  if (!in) return;
  // Escape has to be handled first, or the key scan below would bind it to the action.
  if (giveUpOnEscape(*in)) return;
  const Wait w = *waiting_;
  // Edited as a copy; the live bindings stay as they are until bind assigns the finished set.
  engine::Bindings changed = in->bindings;
  if (w.place == Place::Button) {
    const std::optional<PadButton> button = buttonPressed(*in);
    // Nothing fitting yet, so the wait goes on. Apart from Escape, keys are ignored while a
    // gamepad button is awaited.
    if (!button) return;
    changed.bindButton(w.action, *button);
  } else {
    const std::optional<Key> key = keyPressed(*in);
    if (!key || *key == Key::F11) return;
    changed.bindKey(w.action, w.place == Place::FirstKey ? 0 : 1, *key);
  }
  waiting_.reset();
  bind(changed);
}

void KeyRemap::bind(const engine::Bindings& changed) {
  engine::InputState* in = input();
  if (!in) {
    engine::Log::error("KeyRemap on '" + object().path() + "': no input state to bind keys in");
    return;
  }
  in->bindings = changed;
  // The store is optional: without one the new bindings still hold in the running input.
  if (auto* store = world().findService<platform::PreferenceStore>()) core::storeBindings(*store, changed);
  refresh();
}

void KeyRemap::refresh() {
  const engine::InputState* in = input();
  // With no input state the list shows the defaults instead of staying blank.
  const engine::Bindings bindings = in ? in->bindings : engine::defaultBindings();
  for (std::size_t a = 0; a < engine::kActionCount; ++a) {
    const engine::ActionBinding& b = bindings.actions[a];
    for (std::size_t p = 0; p < kPlaces; ++p) {
      engine::ui::Text* t = placeTexts[a][p].get();
      if (!t) continue;
      // FirstKey and SecondKey are 0 and 1, so p indexes the keys directly; Button is 2 and has to
      // be told apart before that.
      const std::string text = p == static_cast<std::size_t>(Place::Button) ? shown(engine::padButtonName(b.button))
                                                                            : shown(engine::keyName(b.keys[p]));
      if (t->text != text) t->text = text;
    }
  }
}

}  // namespace menu
