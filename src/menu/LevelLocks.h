#pragma once
// The level selection's locks: each level button's lock shape shows while
// the button cannot be pressed, and one line under the grid says what opens
// the first locked level ("Pass level N-1 to open level N"), or is empty when
// every level is open. The menu controller makes the earned buttons usable
// at start-up; the locks follow whatever the buttons say, so they never
// disagree with what a press does. Work is done only when a button changes.
//
// A level already passed (its number at most LevelPassed, read as the menu
// starts) carries a tick as well, so that locked, open and passed differ in
// shape and not in colour alone: a padlock, nothing, a tick.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"

namespace menu {

class LevelLocks : public engine::Behaviour {
 public:
  // Level n's button is entry n - 1, its lock the same entry of `locks`.
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  std::vector<engine::ObjectRef> locks;
  std::vector<engine::ObjectRef> passedMarks;  // entry n - 1: level n's tick
  engine::Ref<engine::ui::Text> hint;

  static void describe(engine::ClassBuilder<LevelLocks>& c);
  void onStart() override;
  void onUpdate() override;

 private:
  void refresh();
  std::vector<bool> shown_;  // interactable as last seen, by entry
  int passed_ = 0;           // LevelPassed at the start
};

}  // namespace menu
