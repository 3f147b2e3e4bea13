#pragma once
// The content of the menu's loading panel: a "Loading" text whose dots run
// round (TextAnimator), a bar that fills in 2 s (Loading_Bar_Animation), and
// the loader of the level scene (SceneDealer): its progress text, a LOAD
// button that starts a background load of "Game", and a CONTINUE button, also
// pressed by the space bar, that lets the loaded scene take over. The
// loader's text and buttons sit in one group, `loader`.
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace presentation {
class SceneDealer;
}

namespace scenes {

struct LoadingPanelContent {
  engine::Ref<engine::ui::Text> loadingText;
  engine::Ref<engine::ui::Image> bar;
  engine::ObjectRef loader;
  engine::Ref<engine::ui::Text> progressText;
  engine::Ref<engine::ui::Button> loadButton, continueButton;
  engine::Ref<presentation::SceneDealer> dealer;
};

// Builds the content on the loading panel's shell (MenuInterface.h), in the
// card's own coordinates.
LoadingPanelContent buildLoadingPanelContent(engine::Object& loadingPanel);

}  // namespace scenes
