#pragma once
// The gift panel's content (menu/GiftsManager.h): a line saying what the
// gifts pay, and the two gift buttons, each labelled with its offer until it
// has been taken and with a thank you after (menu/GiftLabel.h). Its CLOSE is
// the panel's way back (scenes/MenuPanels.h). Object names, under
// Canvas/GiftPanel: Line1, Rate, Sub (each with Label); GiftsManager sits on
// GiftPanel itself.
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "menu/GiftsManager.h"
#include "scenes/MenuInterface.h"

namespace scenes {

inline constexpr const char* kRateLink = "https://curbside.example/rate";
inline constexpr const char* kSubscribeLink = "https://curbside.example/subscribe";

struct MenuGifts {
  engine::Ref<menu::GiftsManager> manager;
  engine::Ref<engine::ui::Button> rate, sub;
};

MenuGifts buildMenuGifts(const MenuInterface& ui);

}  // namespace scenes
