#pragma once
// A currency holder that lives for the whole run: the first one made keeps
// itself across scene loads, and one placed in a later scene removes its own
// object as it is created. The player's cash does not pass through it; the
// menu and level controllers keep that under `Currency` themselves.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/ClassWide.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
class World;
}

namespace menu {

class CurrencyManager : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<CurrencyManager>& c);

  inline static engine::ClassWide<std::int32_t> currencyValue{0};
  float durationOfCounting = 0;
  engine::Ref<engine::ui::Text> currencyIndicator;
  inline static engine::InstanceSlot<CurrencyManager> _instance;

  // The one manager: the kept one, or else the one in the scene, which is
  // kept from then on. nullptr when the scene holds none.
  static CurrencyManager* Instance(engine::World& world);

  void onCreate() override;
};

}  // namespace menu
