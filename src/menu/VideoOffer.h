#pragma once
// The menu's video offers, one family: each keeps its panel truthful about
// whether a rewarded video can be watched right now. While its network has
// a video ready the panel shows its inviting look (and the video button);
// while it has none, its apology. The offers only show and hide: the video
// button stores the token and shows the video (the menu controller and the
// ad layer), and the menu controller pays.
//
// The shared routine, CheckRewarded: wait until the network is ready (tested
// every frame), show the ready look, wait until it is not, show the
// apology, start a fresh CheckRewarded and end. It runs on while the panel
// is hidden, so a panel that comes back shows the state of that moment.
//
// A member names its network, its looks (menu/VideoOfferLooks.h), whether
// its start-up shows the state of that moment, and, for the cash offers, the
// class-wide amount it picks at start-up from its `rewardList`.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "menu/RewardedReadiness.h"
#include "menu/VideoOfferLooks.h"

namespace menu {

struct OfferRules {
  OfferNetwork network;
  const OfferLooks* looks;
  bool showsStateAtStart;  // false: the scene's state stays until the first change
};

class VideoOffer : public engine::Behaviour {
 public:
  // The parts a look may set; a member registers those it has.
  engine::Ref<engine::ui::Text> txt1, txt2, txt3, amountCoins;
  engine::ObjectRef coinImage, videoButton;

  engine::Routine CheckRewarded();
  void onStart() override;

  bool networkReady() const;

 protected:
  explicit VideoOffer(OfferRules rules) : rules_(rules) {}
  virtual void pickAmount() {}
  virtual std::int32_t amount() const { return 0; }

 private:
  void show(const OfferLook& look);
  OfferRules rules_;
};

// A cash offer: it also picks the amount the video pays, once per start-up,
// into its class's own class-wide slot, and shows it.
class CashVideoOffer : public VideoOffer {
 public:
  std::vector<std::int32_t> rewardList;  // at least one amount

 protected:
  CashVideoOffer(OfferRules rules, engine::ClassWide<std::int32_t>& amountSlot)
      : VideoOffer(rules), amountSlot_(amountSlot) {}
  void pickAmount() override;
  std::int32_t amount() const override { return amountSlot_.get(); }

 private:
  engine::ClassWide<std::int32_t>& amountSlot_;
};

// The cash offers' registration: their fields in the order their panels list them.
template <class Offer>
void describeCashOffer(engine::ClassBuilder<Offer>& c, const char* name) {
  c.name(name);
  CURBSIDE_CLASS_WIDE_FIELD(c, rewardAmount);
  CURBSIDE_FIELD(c, txt1);
  CURBSIDE_FIELD(c, txt2);
  CURBSIDE_FIELD(c, txt3);
  CURBSIDE_FIELD(c, amountCoins);
  CURBSIDE_FIELD(c, coinImage);
  CURBSIDE_FIELD(c, videoButton);
  CURBSIDE_FIELD(c, rewardList);
  CURBSIDE_OPERATION(c, CheckRewarded);
}

}  // namespace menu
