#pragma once
// A level in play pauses when the game's window loses the focus (the player
// switched to another window), as the pause button does: the very button is
// pressed, so its bindings bring the pause panel in and pause the level, and
// nothing else happens. Only while a tap could press it (the play panel up,
// no other panel over it) and while the level is neither won nor lost: a
// level already paused, won or lost, or the menu (which has no FocusPause),
// is left as it is. The option PauseOnFocusLoss (on by default) is read as
// the level starts.
#include <cstddef>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"

namespace engine {
struct InputState;
}

namespace level {

class FocusPause : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Button> pauseButton;

  static void describe(engine::ClassBuilder<FocusPause>& c);
  void onStart() override;
  void onUpdate() override;

 private:
  bool pausable() const;
  // Whether this level has been completed: its panels come in seconds after
  // the win, and the play panel (with its pause button) is up until then.
  // Looked at only when the focus goes, not every frame.
  bool won() const;
  const engine::InputState* input_ = nullptr;
  std::size_t eventsAtStart_ = 0;
  bool enabled_ = true;
};

}  // namespace level
