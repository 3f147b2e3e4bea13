#pragma once
// The options card: every row of the player's options table that is shown
// on a card (core::optionTable(), onCard), under a heading per section that
// has rows, in two columns, on as many pages as they need. A toggle is a tick
// box; a choice is its label between a previous and a next arrow (wrapping
// round); a slider shows its value beside it. Each change is written through
// core::writeOption at once; each time the card opens, every row shows what
// the store holds. The card names no option: it is built from the table.
//
// Under Canvas/: OptionsPanel (a titled card, "MORE OPTIONS"), with
//   Page1, Page2, ...        each page's headings ("Heading<section>") and rows (named by key)
//   Previous, Page, Next     the page arrows and "1 / 2", shown with more than one page
//   Back                     back to the settings card
//   KeysAndButtons           the keys card's way in, at its top right (scenes/KeysCard.h)
// and SettingsPanel/MoreOptions, the settings card's way in, at its top right
// beside the ribbon, clear of the card's own controls.
#include <span>
#include <vector>

#include "core/PlayerOptions.h"
#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Text.h"
#include "presentation/PanelTransition.h"
#include "scenes/InterfaceKit.h"
#include "scenes/KeysCard.h"
#include "scenes/MenuInterface.h"

namespace presentation {
class UIAnimator;
}

namespace scenes {

// One row's controls: the tick box of a toggle, the slider of a slider, and
// the text that shows a choice's label or a slider's value.
struct OptionRow {
  const core::OptionInfo* option = nullptr;
  engine::Ref<engine::ui::Toggle> toggle;
  engine::Ref<engine::ui::Slider> slider;
  engine::Ref<engine::ui::Text> value;
  engine::Ref<engine::ui::Button> previous, next;  // a choice's arrows
};

// On the card's panel: shows the stored values when the card opens, writes
// each change, and turns the pages. OpenCard and CloseCard move it in over
// the settings card and back out (the buttons' bindings, and the simulator's
// `--call F:OptionsCard.OpenCard`), with the menu animator's routines.
class OptionsCard : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<OptionsCard>& c);

  engine::Ref<engine::ui::PanelMotion> panel, settingsPanel;
  engine::Ref<presentation::UIAnimator> mover;
  std::vector<OptionRow> rows;
  std::vector<engine::ObjectRef> pages;
  engine::Ref<engine::ui::Text> pageLabel;
  engine::ObjectRef pageControls;

  // Every row shows what the store holds (the default for a key never written).
  void refresh();
  void showPage(int page);
  int page() const { return page_; }
  // A choice's arrows: the choice `by` steps on, wrapping round.
  void stepChoice(std::size_t row, int by);
  // What a control changed to: written, and shown as written.
  void changed(std::size_t row, float value);

  void OpenCard();
  void CloseCard();

  void onEnable() override { refresh(); }

 private:
  void show(const OptionRow& row, float value);
  bool showing_ = false;  // set while refresh() moves the controls, which is no change of the player's
  int page_ = 0;
};

struct MenuOptionsCard {
  engine::Ref<engine::ui::PanelMotion> panel;
  engine::Ref<OptionsCard> card;
  engine::Ref<engine::ui::Button> open, back;
  MenuKeysCard keys;  // the keys card, reached from this one
};

// The cards over the settings card share its size and place, and slide as
// one another: this card and the keys card.
interface_kit::PanelLook menuCardLook();
// The menu's panels wait as UIAnimator's do: out at once, in after a second.
inline constexpr presentation::PanelWaits kMenuCardWaits{1.0, 2.0};
// One of these cards goes out as another comes in, with the menu animator's
// routines (nothing moves without an animator).
void swapMenuCards(presentation::UIAnimator* mover, const engine::Ref<engine::ui::PanelMotion>& leaving,
                   const engine::Ref<engine::ui::PanelMotion>& coming);

// Builds the card over the menu's panels and its way in on the settings
// card. The table is the game's unless a test gives its own.
MenuOptionsCard buildMenuOptionsCard(const MenuInterface& ui,
                                     std::span<const core::OptionInfo> table = core::optionTable());

}  // namespace scenes
