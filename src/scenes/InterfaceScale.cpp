#include "scenes/InterfaceScale.h"

#include "core/PlayerOptions.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "platform/PreferenceStore.h"

namespace scenes {

void InterfaceScale::describe(engine::ClassBuilder<InterfaceScale>& c) {
  c.name("InterfaceScale");
  CURBSIDE_OPERATION(c, Apply);
}
CURBSIDE_REGISTER_CLASS(InterfaceScale)

void InterfaceScale::onStart() { Apply(); }

void InterfaceScale::onUpdate() {
  // A scene load is one of the world's events ("scene=N"), the same scene
  // loaded again (a restart) too; only events new since the last frame are
  // looked at, and most frames have none.
  const std::vector<engine::WorldEvent>& events = world().events();
  if (events.size() == eventsSeen_) return;
  bool loaded = false;
  // The options card announces a change of the scale ("option=InterfaceScale").
  const std::string changed = "option=" + std::string(core::options::InterfaceScale.name);
  for (std::size_t i = eventsSeen_; i < events.size(); ++i)
    loaded = loaded || events[i].what.starts_with("scene=") || events[i].what == changed;
  eventsSeen_ = events.size();
  if (loaded) Apply();
}

void InterfaceScale::Apply() {
  auto* ui = world().findService<engine::ui::UiSystem>();
  auto* store = world().findService<platform::PreferenceStore>();
  if (!ui || !store) return;  // a world without an interface or a store has nothing to scale
  ui->setInterfaceScale(core::readSlider(*store, core::options::InterfaceScale));
}

InterfaceScale& buildInterfaceScale(engine::World& world) {
  engine::Object& object = world.createObject("InterfaceScale");
  world.keepAcrossScenes(object);
  return object.addComponent<InterfaceScale>();
}

}  // namespace scenes
