/*
 * Puts a labelled button into the caller's area and binds a press that passes the input service's
 * current tilt to the preference store.
 */
#include "scenes/TiltNeutralButton.h"

#include "engine/World.h"
#include "engine/input/InputState.h"
#include "platform/PreferenceStore.h"
#include "presentation/TiltOptions.h"
#include "scenes/InterfaceKit.h"

namespace scenes {

engine::ui::Button& buildSetNeutralButton(engine::Object& area, const SetNeutralLook& look) {
  using namespace interface_kit;
  engine::ui::Button& button =
      labelledButton(area, "SetNeutral", look.label, {palette::blue, look.fontSize, Icon::Tilt}, look.anchor, look.at,
                     look.size);
  // The world outlives its objects and their buttons.
  engine::World* world = &area.world();
  button.onPress([world] {
    // Looked up at the press, not when the button is built, so the tilt is the current one;
    // without an InputState, (0, 0, 0) is stored.
    const auto* input = world->findService<engine::InputState>();
    presentation::storeTiltNeutral(world->service<platform::PreferenceStore>(),
                                   input ? input->tilt : glm::vec3(0, 0, 0));
  });
  return button;
}

}  // namespace scenes
