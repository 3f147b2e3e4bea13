#pragma once
// The keyboard's way back through the menu, for players at a desktop: Escape
// presses the back (or close, or OK) button of the topmost panel that is up,
// one panel per press. From the main menu that is its QUIT, which asks before
// leaving. A panel still on its way in or out takes no key: the press would
// race its own motion. Each key presses the very button, so it runs what a
// tap runs and nothing else.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PanelMotion.h"

namespace engine {
struct InputState;
}

namespace menu {

class MenuKeys : public engine::Behaviour {
 public:
  struct Way {
    engine::Ref<engine::ui::PanelMotion> panel;
    engine::Ref<engine::ui::Button> back;
  };
  // Topmost first.
  std::vector<Way> ways;

  static void describe(engine::ClassBuilder<MenuKeys>& c);
  void onUpdate() override;
  // What Escape does.
  void back();

 private:
  const engine::InputState* input_ = nullptr;
};

}  // namespace menu
