#pragma once
// The menu's video offers as the player sees them (menu/VideoOffer.h):
//  - CashOfferPanel: the Kestrel cash offer (RewardCheck), opened by the
//    menu bar's video button (PermanentPanel/FreeCash, a RewardedVideoCheck:
//    shown only while Kestrel has a video loaded). Its WATCH stores "cash".
//  - AmazingCashPanel: the Osprey cash offer (RewardedCheckOsprey), which the
//    menu controller slides in when Osprey is ready; its WATCH shows the
//    Osprey rewarded video and is usable as the panel comes in
//    (RewardedVideoManager).
//  - the garage's video cars (tokens "car2" to "car5"): each price object is
//    a car unlock offer (RewardCheckCar) whose WATCH stores the car's token.
//  - the house ads (ads/OfflineAdDealer.h): an icon beside the main menu
//    (MainPanel/HouseAd) that opens the game's page, and two full-screen
//    pictures (HouseFull1, HouseFull2) held inactive.
// Every WATCH shows only while its network has a video ready, and a press
// that finds none says so on the menu's notice line (level/NoVideoNotice.h).
// Object names, under Canvas/: CashOfferPanel/Txt1, Txt2, Txt3, Amount, Coin,
// Watch, Close; AmazingCashPanel/ the same; PermanentPanel/FreeCash; Notice;
// under each video car's GaragePanel/CarValueN: Price (txt1), Line2 (txt2), Button.
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Text.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuPanels.h"

namespace scenes {

struct MenuOffers {
  engine::Ref<engine::ui::Button> freeCash, kestrelWatch, kestrelClose, ospreyWatch;
  engine::Ref<engine::ui::Button> houseAd;  // the house-ad icon beside the main menu
  engine::ObjectRef notice;
};

// The two cash offers and the notice line; the Kestrel card's way back joins `panels.backs`.
MenuOffers buildMenuOffers(const MenuInterface& ui, MenuPanels& panels);

// A video car's price object made an unlock offer: its price line and a
// second line under it, and its button storing `token` before the video.
void makeCarUnlockOffer(engine::Object& priceObject, engine::ui::Text& price, engine::ui::Button& watch,
                        const std::string& token);

}  // namespace scenes
