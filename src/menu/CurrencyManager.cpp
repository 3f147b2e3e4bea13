/*
 * Keeps one manager in a class-wide slot that two paths can fill: a component's own creation, or a
 * lookup through Instance that runs before it. Whichever comes first also marks the object to
 * outlive scene changes.
 */
#include "menu/CurrencyManager.h"

#include "engine/Object.h"
#include "engine/World.h"

namespace menu {

void CurrencyManager::describe(engine::ClassBuilder<CurrencyManager>& c) {
  c.name("CurrencyManager");
  CURBSIDE_CLASS_WIDE_FIELD(c, currencyValue);
  CURBSIDE_FIELD(c, durationOfCounting);
  CURBSIDE_FIELD(c, currencyIndicator);
  CURBSIDE_CLASS_WIDE_FIELD(c, _instance);
}
CURBSIDE_REGISTER_CLASS(CurrencyManager)

CurrencyManager* CurrencyManager::Instance(engine::World& world) {
  if (!_instance) {
    CurrencyManager* found = world.findFirst<CurrencyManager>();
    if (!found) return nullptr;
    _instance = found->refAs(found);
    world.keepAcrossScenes(found->object());
  }
  return _instance.get();
}

void CurrencyManager::onCreate() {
  if (!_instance) {
    _instance = refAs(this);
    world().keepAcrossScenes(object());
    return;
  }
  // The slot may already hold this very component, if Instance found it first; only a different
  // one is destroyed.
  if (_instance.get() != this) object().destroy();
}

}  // namespace menu
