#pragma once
// Rebinding the player's actions, behind the remap list (scenes/RemapList.h):
// choosing a place (an action's first or second key, or its gamepad button)
// waits for the next key or button pressed and binds it there, in the input
// the game reads and in the store at once. The key or button leaves whichever
// action had it: one key does one thing. While waiting, Escape gives up (and
// does not go to the menu underneath); F11 stays the window's fullscreen key
// and is not taken. Restoring the defaults puts back the game's own bindings.
#include <array>
#include <optional>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/input/Bindings.h"
#include "engine/ui/Text.h"

namespace engine {
struct InputState;
}

namespace menu {

class KeyRemap : public engine::Behaviour {
 public:
  // An action's places, in the list's columns.
  enum class Place : std::uint8_t { FirstKey, SecondKey, Button, Count };
  static constexpr std::size_t kPlaces = static_cast<std::size_t>(Place::Count);

  static void describe(engine::ClassBuilder<KeyRemap>& c);

  // The text showing each place of each action; filled by the list's builder.
  std::array<std::array<engine::Ref<engine::ui::Text>, kPlaces>, engine::kActionCount> placeTexts;

  // Waits for the next key (or button) for `place` of `action`; choosing
  // again, or another place, moves the wait there.
  void choose(engine::Action action, Place place);
  // The game's own bindings, in the input and the store.
  void RestoreDefaults();
  void CancelWait();
  bool waiting() const { return waiting_.has_value(); }
  // Escape pressed while waiting: taken from the input (so nothing under the
  // list goes back as well) and the wait given up; true when it was.
  bool giveUpOnEscape(engine::InputState& in);

  // Writes every place's text from the input's bindings.
  void refresh();

  void onStart() override;
  void onUpdate() override;
  // The card closed (its back, or Escape read by the menu first): no wait is left behind.
  void onDisable() override;

 private:
  struct Wait {
    engine::Action action;
    Place place;
  };
  void bind(const engine::Bindings& changed);
  engine::InputState* input();

  std::optional<Wait> waiting_;
};

}  // namespace menu
