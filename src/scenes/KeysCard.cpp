#include "scenes/KeysCard.h"

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/input/InputState.h"
#include "presentation/PanelTransition.h"
#include "presentation/UIAnimator.h"
#include "scenes/InterfaceKit.h"
#include "scenes/MenuOptionsCard.h"
#include "scenes/RemapList.h"

namespace scenes {
namespace {

using namespace interface_kit;
namespace ui = engine::ui;

// The list spans the card under the title's ribbon (which reaches 50 down
// into it); its rows end above the BACK at the foot right, as on the options
// card, and "Restore defaults" sits at the foot's middle beside it.
constexpr glm::vec2 kListAt{40, 64};
constexpr RemapListLook kListLook{.size = {1420, 570}, .fontSize = 30};
constexpr glm::vec2 kBackAt{-40, -36}, kBackSize{300, 100};
// The way in on the options card: its top right, clear of the ribbon and
// the rows, as the settings card's MORE OPTIONS sits on it.
constexpr glm::vec2 kOpenAt{-40, 14}, kOpenSize{330, 64};

}  // namespace

void KeysCard::describe(engine::ClassBuilder<KeysCard>& c) {
  c.name("KeysCard");
  CURBSIDE_OPERATION(c, OpenCard);
  CURBSIDE_OPERATION(c, CloseCard);
  CURBSIDE_FIELD(c, panel);
  CURBSIDE_FIELD(c, optionsPanel);
}
CURBSIDE_REGISTER_CLASS(KeysCard)

void KeysCard::onUpdate() {
  menu::KeyRemap* r = remap.get();
  if (!r || !r->waiting()) return;
  if (!input_) input_ = world().findService<engine::InputState>();
  if (input_) r->giveUpOnEscape(*input_);
}

void KeysCard::OpenCard() { swapMenuCards(mover.get(), optionsPanel, panel); }

void KeysCard::CloseCard() {
  // The panel stays active while it slides out: a wait left open would take the next key.
  if (menu::KeyRemap* r = remap.get(); r && r->waiting()) r->CancelWait();
  swapMenuCards(mover.get(), panel, optionsPanel);
}

MenuKeysCard buildMenuKeysCard(const MenuInterface& menu, ui::PanelMotion& optionsPanel) {
  Panel p = titledPanel(*menu.canvas.get(), "KeysPanel", "KEYS AND BUTTONS", menuCardLook());
  auto& card = element(*menu.canvas.get(), "KeysCard", {0, 0}, {0, 0}, {0, 0}).addComponent<KeysCard>();
  const RemapList list = buildRemapList(element(p.object, "ListArea", {0, 0}, kListAt, kListLook.size), kListLook);
  card.panel = engine::refTo(p.motion);
  card.optionsPanel = engine::refTo(optionsPanel);
  card.mover = menu.animator;
  card.remap = engine::refTo(list.remap);

  MenuKeysCard made;
  made.panel = card.panel;
  made.card = engine::refTo(card);
  made.open = engine::refTo(labelledButton(optionsPanel.object(), "KeysAndButtons", "KEYS AND BUTTONS",
                                           ButtonLook{palette::blue, 26, std::nullopt}, {1, 0}, kOpenAt, kOpenSize));
  made.open->addBinding("KeysCard.OpenCard", card);
  made.back = engine::refTo(labelledButton(p.object, "Back", "BACK", ButtonLook{palette::green, 44, std::nullopt},
                                           {1, 1}, kBackAt, kBackSize));
  made.back->addBinding("KeysCard.CloseCard", card);
  return made;
}

}  // namespace scenes
