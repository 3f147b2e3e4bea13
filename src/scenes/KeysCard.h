#pragma once
// The keys card, "KEYS AND BUTTONS": the remap list (scenes/RemapList.h) on a
// card of its own, the options card's size and place, reached from the
// options card's KEYS AND BUTTONS button at its top right and left by its
// BACK (or Escape, through the menu's keys) for the options card again.
//
// Under Canvas/: KeysPanel (a titled card), with
//   ListArea/RemapList   the list, its rows and "Restore defaults"
//   Back                 back to the options card
// KeysCard (its behaviour, below), and OptionsPanel/KeysAndButtons, the
// options card's way in.
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PanelMotion.h"
#include "menu/KeyRemap.h"
#include "scenes/MenuInterface.h"

namespace engine {
struct InputState;
}
namespace presentation {
class UIAnimator;
}

namespace scenes {

// OpenCard and CloseCard move the card in over the options card and back
// out (the buttons' bindings, and the simulator's `--call
// F:KeysCard.OpenCard`), with the menu animator's routines. Closing gives up
// a wait for a key at once: the card takes no key on its way out.
//
// It lives on its own object beside the card ("Canvas/KeysCard"), active
// from the scene's start, so that it starts, and reads each frame's keys,
// before the menu's Escape (menu/MenuKeys.h): the list's own behaviour only
// starts when its card first comes in, after the menu's, and an Escape that
// gives up a wait must not go back a card as well.
class KeysCard : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<KeysCard>& c);
  void onUpdate() override;

  engine::Ref<engine::ui::PanelMotion> panel, optionsPanel;
  engine::Ref<presentation::UIAnimator> mover;
  engine::Ref<menu::KeyRemap> remap;

  void OpenCard();
  void CloseCard();

 private:
  engine::InputState* input_ = nullptr;
};

struct MenuKeysCard {
  engine::Ref<engine::ui::PanelMotion> panel;
  engine::Ref<KeysCard> card;
  engine::Ref<engine::ui::Button> open, back;
};

// Builds the card over the menu's panels and its way in on `optionsPanel`.
MenuKeysCard buildMenuKeysCard(const MenuInterface& menu, engine::ui::PanelMotion& optionsPanel);

}  // namespace scenes
