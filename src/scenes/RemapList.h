#pragma once
// The remap list, for the options card to put in one of its areas: a row
// for each of the player's actions with its name, its two keys and its
// gamepad button, each a button that waits for the next key or button (see
// menu/KeyRemap.h), and "Restore defaults" under them. It fills `area` from
// its top left, in reference pixels, in `look.size`.
#include <array>

#include <glm/vec2.hpp>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/input/Bindings.h"
#include "engine/ui/Controls.h"
#include "menu/KeyRemap.h"

namespace scenes {

struct RemapListLook {
  glm::vec2 size{1000, 620};  // the rows and the restore button share it
  float fontSize = 28;
};

// What the list's tests and the card reach: the rows' place buttons, the restore button, the behaviour.
struct RemapList {
  menu::KeyRemap& remap;
  std::array<std::array<engine::Ref<engine::ui::Button>, menu::KeyRemap::kPlaces>, engine::kActionCount> places;
  engine::Ref<engine::ui::Button> restoreDefaults;
};

RemapList buildRemapList(engine::Object& area, const RemapListLook& look = {});

}  // namespace scenes
