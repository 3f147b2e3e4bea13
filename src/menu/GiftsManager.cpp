/*
 * Handles each gift through one table row that ties a token to its key and, by member pointers, to
 * its button and link. onEnable sets the buttons from the stored keys; GiftClicked finds the row,
 * then either just opens the page or stores, opens and pays. A further gift needs a row and the
 * two members it points to.
 */
#include "menu/GiftsManager.h"

#include <array>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "menu/UIManager.h"
#include "platform/Browser.h"

namespace menu {
namespace {

// One row per gift: its token, the key that says it has been taken, and
// where its button and page are kept.
struct Gift {
  const char* token;
  core::IntKey key;
  // Pointers to members rather than to one object's fields, so the constant table serves whichever
  // manager applies them with this->*.
  engine::Ref<engine::ui::Button> GiftsManager::*button;
  std::string GiftsManager::*link;
};
constexpr std::array<Gift, 2> kGifts{{
    {"rate", core::keys::Rate, &GiftsManager::rateGift, &GiftsManager::rateLink},
    {"sub", core::keys::Sub, &GiftsManager::subGift, &GiftsManager::subLink},
}};

const Gift* giftByToken(const std::string& token) {
  for (const Gift& gift : kGifts)
    if (token == gift.token) return &gift;
  return nullptr;
}

// Only a stored 1 counts as taken; any other value leaves the gift on offer.
bool taken(const core::Prefs& prefs, const Gift& gift) { return prefs.get(gift.key) == 1; }

void openPage(engine::World& world, const std::string& link) {
  if (auto* browser = world.findService<platform::Browser>())
    browser->open(link);
  else
    engine::Log::error("GiftsManager: no browser to open " + link);
}

}  // namespace

void GiftsManager::describe(engine::ClassBuilder<GiftsManager>& c) {
  c.name("GiftsManager");
  CURBSIDE_FIELD(c, rateGift);
  CURBSIDE_FIELD(c, subGift);
  CURBSIDE_FIELD(c, rateLink);
  CURBSIDE_FIELD(c, subLink);
  CURBSIDE_OPERATION(c, GiftClicked);
}
CURBSIDE_REGISTER_CLASS(GiftsManager)

void GiftsManager::onEnable() {
  const core::Prefs prefs(world().service<platform::PreferenceStore>());
  for (const Gift& gift : kGifts) {
    if (engine::ui::Button* button = (this->*gift.button).get())
      button->interactable = !taken(prefs, gift);
    else
      engine::Log::error(std::string("GiftsManager on '") + object().name() + "': no button for the gift '" +
                         gift.token + "'");
  }
}

void GiftsManager::GiftClicked(const std::string& whichOne) {
  const Gift* gift = giftByToken(whichOne);
  if (!gift) {
    engine::Log::warning("GiftsManager.GiftClicked: '" + whichOne + "' is no gift (rate, sub); nothing done");
    return;
  }
  core::Prefs prefs(world().service<platform::PreferenceStore>());
  // Asked of the store, not of the button, since the key may have been set after onEnable read it.
  if (taken(prefs, *gift)) {
    openPage(world(), this->*gift->link);
    return;
  }
  // Without the menu controller the gift could not be paid: it stays offered
  // rather than being marked taken for nothing.
  UIManager* manager = UIManager::Instance.get();
  if (!manager) {
    engine::Log::error(std::string("GiftsManager.GiftClicked: no UIManager to pay the '") + gift->token +
                       "' gift; it stays offered");
    return;
  }
  {
    // Held to the end of the block, so that both storing the key and the AddCash call fall inside
    // the transaction.
    auto operation = prefs.transaction();
    prefs.set(gift->key, 1);
    openPage(world(), this->*gift->link);
    manager->AddCash(kGiftCash);
  }
  // A missing button does not stop the payment; there is just nothing to switch off.
  if (engine::ui::Button* button = (this->*gift->button).get()) button->interactable = false;
}

}  // namespace menu
