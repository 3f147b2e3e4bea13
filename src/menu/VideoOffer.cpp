/*
 * Switches an offer's panel between two looks as its network gains or loses a video. The polling
 * routine and the optional start-up display both end in show, which takes texts and visibility
 * from the look and the figure from amount(). Parts that are unset are skipped.
 */
#include "menu/VideoOffer.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace menu {

bool VideoOffer::networkReady() const { return rewardedReady(rules_.network, world()); }

void VideoOffer::onStart() {
  startRoutine(CheckRewarded());
  pickAmount();
  // Comes after pickAmount because a look that shows the amount reads it through amount().
  if (rules_.showsStateAtStart) show(networkReady() ? rules_.looks->ready : rules_.looks->notReady);
}

engine::Routine VideoOffer::CheckRewarded() {
  co_await engine::Until{[this] { return networkReady(); }};
  show(rules_.looks->ready);
  co_await engine::Until{[this] { return !networkReady(); }};
  show(rules_.looks->notReady);
  startRoutine(CheckRewarded());
}

void VideoOffer::show(const OfferLook& look) {
  const auto setText = [](const engine::Ref<engine::ui::Text>& part, const char* text) {
    // An empty string clears the text; only nullptr leaves it alone.
    if (engine::ui::Text* t = part.get(); t && text) t->text = text;
  };
  setText(txt1, look.txt1);
  setText(txt2, look.txt2);
  setText(txt3, look.txt3);
  if (engine::ui::Text* t = amountCoins.get()) t->text = look.amountShown ? std::to_string(amount()) : std::string();
  if (engine::Object* coin = coinImage.get()) coin->setActive(look.amountShown);
  if (engine::Object* button = videoButton.get()) button->setActive(look.buttonShown);
}

void CashVideoOffer::pickAmount() {
  if (rewardList.empty()) {
    engine::Log::error("VideoOffer on '" + object().path() + "': rewardList is empty; the offer pays 0");
    amountSlot_ = 0;
    return;
  }
  const std::int32_t count = static_cast<std::int32_t>(rewardList.size());
  // With three entries this asks for range(0, 3), so the index is valid only if 3 is excluded.
  amountSlot_ = rewardList[static_cast<std::size_t>(world().random().range(0, count))];
}

}  // namespace menu
