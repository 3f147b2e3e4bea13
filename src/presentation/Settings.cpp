/*
 * Keeps the option images, the stored ControlSelected value and, in the level scene, the vehicle
 * controller in step. ControlChecker goes from the store to the images; Steering, Buttons and Tilt
 * go through select, which marks the option first and then stores it. Instance caches the shared
 * object in _instance and searches again only when that reference is empty.
 */
#include "presentation/Settings.h"

#include "core/GameShape.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "presentation/ControlModes.h"

namespace presentation {
namespace {

core::Prefs prefsOf(engine::World& world) { return core::Prefs(world.service<platform::PreferenceStore>()); }

// Logs what is absent and returns null, so a caller skips that one image and carries on with the
// others.
engine::ui::Image* imageOf(const engine::ObjectRef& ref, const char* what) {
  engine::Object* object = ref.get();
  if (!object) {
    engine::Log::error(std::string("Settings: the ") + what + " to mark is gone");
    return nullptr;
  }
  auto* image = object->getComponent<engine::ui::Image>();
  if (!image) engine::Log::error(std::string("Settings: the ") + what + " '" + object->path() + "' has no Image");
  return image;
}

// The first Settings that serves the menu, an active one if any, in creation order.
Settings* firstServingTheMenu(engine::World& world) {
  Settings* active = nullptr;
  Settings* inactive = nullptr;
  world.forEachBehaviour([&](engine::Behaviour& b) {
    auto* settings = dynamic_cast<Settings*>(&b);
    // The walk cannot stop early, so once an active one is found the remaining behaviours are
    // passed over here.
    if (!settings || settings->ownPanelOnly || active) return;
    if (settings->object().activeInHierarchy())
      active = settings;
    else if (!inactive)
      inactive = settings;
  });
  return active ? active : inactive;
}

}  // namespace

void Settings::describe(engine::ClassBuilder<Settings>& c) {
  c.name("Settings");
  CURBSIDE_FIELD(c, controlToggle);
  CURBSIDE_FIELD(c, controls);
  CURBSIDE_FIELD(c, controls_BG);
  CURBSIDE_FIELD(c, controlnumber);
  CURBSIDE_OPERATION(c, ControlChecker);
  CURBSIDE_OPERATION(c, Steering);
  CURBSIDE_OPERATION(c, Buttons);
  CURBSIDE_OPERATION(c, Tilt);
  CURBSIDE_OPERATION(c, ToggleForActivation);
}
CURBSIDE_REGISTER_CLASS(Settings)

Settings* Settings::Instance(engine::World& world) {
  if (!_instance) {
    Settings* found = firstServingTheMenu(world);
    if (!found) return nullptr;
    // Reached only when the slot is refilled; later calls return the cached object without a
    // search.
    _instance = found->refAs(found);
    world.keepAcrossScenes(found->object());
  }
  return _instance.get();
}

void Settings::showOption(const engine::ObjectRef& face, const engine::ObjectRef& background, bool active) const {
  if (engine::ui::Image* image = imageOf(face, "option")) image->sprite = active ? activeSprite : inActiveSprite;
  if (engine::ui::Image* image = imageOf(background, "option background"))
    image->color = active ? kActiveColor : kInactiveColor;
}

void Settings::onStart() {
  if (world().activeScene() == core::kLevelScene) ControlChecker();  // the menu's controller calls it there
}

void Settings::markAllInactive() const {
  // controls_BG may be shorter than controls: the missing background becomes an empty reference,
  // which imageOf logs while the face is still updated.
  for (std::size_t i = 0; i < controls.size(); ++i)
    showOption(controls[i], i < controls_BG.size() ? controls_BG[i] : engine::ObjectRef(), false);
}

void Settings::markActive(std::int32_t mode) const {
  // With three options, modes 0 to 2 pass, while -1 and 3 return before they can index the list.
  if (mode < 0 || static_cast<std::size_t>(mode) >= controls.size()) return;  // no option: none is marked
  const auto i = static_cast<std::size_t>(mode);
  showOption(controls[i], i < controls_BG.size() ? controls_BG[i] : engine::ObjectRef(), true);
}

void Settings::ControlChecker() {
  markAllInactive();
  controlnumber = prefsOf(world()).get(core::keys::ControlSelected);
  // A stored value without a row in the mode table leaves every option unmarked, though
  // controlnumber still holds it.
  if (controlMode(controlnumber)) markActive(controlnumber);
}

void Settings::select(std::int32_t value) {
  // Dereferenced without a test, so value must have a row in the table; the callers pass 0, 1 and
  // 2.
  const ControlMode& mode = *controlMode(value);
  // Clearing all options first removes the earlier mark without having to know which one it was.
  markAllInactive();
  markActive(mode.value);
  prefsOf(world()).set(core::keys::ControlSelected, mode.value);
  if (world().activeScene() == core::kLevelScene) applyControlMode(mode);  // the menu leaves it to the level's start
}

void Settings::Steering() { select(0); }
void Settings::Buttons() { select(1); }
void Settings::Tilt() { select(2); }

void Settings::ToggleForActivation() {
  engine::ui::Toggle* toggle = controlToggle.get();
  if (!toggle) {
    engine::Log::error("Settings on '" + object().path() + "': controlToggle is not set; ShowControl is left as it is");
    return;
  }
  // Reads the toggle as it stands now, so this must run after the toggle has changed.
  prefsOf(world()).set(core::keys::ShowControl, toggle->isOn() ? 1 : 0);
}

}  // namespace presentation
