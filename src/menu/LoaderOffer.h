#pragma once
// The loading panel's loader controls (LOAD, CONTINUE and the progress line)
// are offered only when the panel comes in over the level selection: then a
// level has just been chosen and the level scene has something to build.
// When the panel comes in at the menu's start, nothing has been chosen and a
// load would open a level scene with no level, so the controls stay hidden
// and the panel is a plain loading screen. Decided each time the panel comes in.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"

namespace menu {

class LoaderOffer : public engine::Behaviour {
 public:
  engine::ObjectRef levelPanel;  // the level selection
  engine::ObjectRef controls;    // the group holding the loader's controls

  static void describe(engine::ClassBuilder<LoaderOffer>& c);
  void onEnable() override;
};

}  // namespace menu
