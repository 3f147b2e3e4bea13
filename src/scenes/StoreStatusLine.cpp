/*
 * Mirrors the preference store's saving flag on a message strip that is active just while the flag
 * is false. onStart applies the current state once, then onUpdate polls the flag and calls show on
 * a change. The behaviour sits on the strip's parent, so hiding the strip leaves its own object
 * active.
 */
#include "scenes/StoreStatusLine.h"

#include "engine/World.h"
#include "platform/PreferenceStore.h"
#include "scenes/InterfaceKit.h"
#include "scenes/StatusBand.h"

namespace scenes {

void StoreStatusLine::describe(engine::ClassBuilder<StoreStatusLine>& c) {
  c.name("StoreStatusLine");
  CURBSIDE_FIELD(c, band);
  CURBSIDE_FIELD(c, line);
}
CURBSIDE_REGISTER_CLASS(StoreStatusLine)

void StoreStatusLine::onStart() { show(world().service<platform::PreferenceStore>().saving()); }

void StoreStatusLine::onUpdate() {
  const bool saving = world().service<platform::PreferenceStore>().saving();
  if (saving != shownSaving_) show(saving);
}

void StoreStatusLine::show(bool saving) {
  // Recorded whether or not line and band still resolve, so onUpdate does not call show again
  // until the flag changes.
  shownSaving_ = saving;
  if (!saving && line) line->text = world().service<platform::PreferenceStore>().saveProblem();
  if (engine::Object* strip = band.get()) strip->setActive(!saving);
}

StoreStatusLine& buildStoreStatusLine(engine::World& world) {
  const StatusBand made = buildStatusBand(world, {.name = "StoreStatus",
                                                  .edge = 1,
                                                  .textColour = interface_kit::palette::gold,
                                                  .sortOrder = 100});  // over the scenes
  auto& status = made.root.addComponent<StoreStatusLine>();
  status.band = made.band;
  status.line = made.line;
  return status;
}

}  // namespace scenes
