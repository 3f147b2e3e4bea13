#pragma once
// The gift panel's two cash gifts: 1000 for rating the game, 1000 for
// subscribing, each paid once. A press opens the gift's page; the first one
// also stores the gift as taken (`Rate`, `Sub`) and pays through the menu
// controller's count-up, in one store transaction, and the button stops
// being usable at once. A press on a gift already taken (a rating confirmed
// elsewhere sets `Rate` too) opens the page again and pays nothing: the
// panel staying up must not turn one gift into endless cash.
//
// Each time the panel comes in, a gift already taken is offered no more.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"

namespace menu {

class GiftsManager : public engine::Behaviour {
 public:
  static constexpr std::int32_t kGiftCash = 1000;

  engine::Ref<engine::ui::Button> rateGift;
  engine::Ref<engine::ui::Button> subGift;
  std::string rateLink;
  std::string subLink;

  static void describe(engine::ClassBuilder<GiftsManager>& c);

  void onEnable() override;
  // "rate" or "sub", exactly; any other token does nothing.
  void GiftClicked(const std::string& whichOne);
};

}  // namespace menu
