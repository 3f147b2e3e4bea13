/*
 * Gathers the children of one object into a list and moves an index along it as tagged triggers
 * are entered. LevelOn must come first, since it finds the parent and has GetCheckPointsAdded fill
 * the list that ResetCheckPoints then works on. From there onTriggerEnter advances the index.
 */
#include "level/PlayerCheckPoints.h"

#include <string>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "level/LevelFile.h"

namespace level {

void PlayerCheckPoints::describe(engine::ClassBuilder<PlayerCheckPoints>& c) {
  c.name("PlayerCheckPoints");
  CURBSIDE_OPERATION(c, LevelOn);
  CURBSIDE_OPERATION(c, GetCheckPointsAdded);
  CURBSIDE_OPERATION(c, ResetCheckPoints);
  CURBSIDE_FIELD(c, i);
  CURBSIDE_FIELD(c, TotalCheckPoints);
  CURBSIDE_FIELD(c, CPs);
  CURBSIDE_FIELD(c, CheckPoints);
}
CURBSIDE_REGISTER_CLASS(PlayerCheckPoints)

// A lookup by name sees active objects only: with one level active, its chain.
void PlayerCheckPoints::LevelOn() {
  engine::Object* chain = world().find("CheckPoints");
  if (!chain) {
    engine::Log::error("PlayerCheckPoints on '" + object().path() +
                       "': no active object named 'CheckPoints'; this level's checkpoints will not show");
    // Everything gathered earlier is dropped, so markers of a previous chain cannot be shown and
    // onTriggerEnter ignores entries while the list is empty.
    CPs.reset();
    TotalCheckPoints = 0;
    CheckPoints.clear();
    return;
  }
  CPs = chain->ref();
  TotalCheckPoints = static_cast<std::int32_t>(chain->children().size());
  GetCheckPointsAdded();
}

void PlayerCheckPoints::GetCheckPointsAdded() {
  CheckPoints.clear();
  engine::Object* chain = CPs.get();
  if (!chain) {
    if (TotalCheckPoints > 0)
      engine::Log::error("PlayerCheckPoints on '" + object().path() + "': CPs is not set; no checkpoints gathered");
    return;
  }
  const auto& children = chain->children();
  // A negative total counts as zero, since converting it straight to an unsigned size would give a
  // huge number. A total of 5 with 3 children gathers 3.
  const std::size_t wanted = TotalCheckPoints > 0 ? static_cast<std::size_t>(TotalCheckPoints) : 0;
  if (wanted > children.size())
    engine::Log::error("PlayerCheckPoints on '" + object().path() + "': TotalCheckPoints is " +
                       std::to_string(TotalCheckPoints) + " but '" + chain->path() + "' has " +
                       std::to_string(children.size()) + " children; gathered those");
  for (std::size_t n = 0; n < wanted && n < children.size(); ++n) CheckPoints.push_back(children[n]->ref());
}

void PlayerCheckPoints::ResetCheckPoints() {
  for (const engine::ObjectRef& point : CheckPoints)
    if (engine::Object* o = point.get()) o->setActive(false);
  // Showing the first marker comes after the loop, which hides it with the rest. With an empty
  // list marker(0) is null and nothing is shown.
  if (engine::Object* first = marker(0)) first->setActive(true);
  i = 0;
}

engine::Object* PlayerCheckPoints::marker(std::int32_t index) const {
  if (index < 0 || index >= static_cast<std::int32_t>(CheckPoints.size())) return nullptr;
  return CheckPoints[static_cast<std::size_t>(index)].get();
}

void PlayerCheckPoints::onTriggerEnter(engine::Object& other) {
  if (!other.compareTag(kCheckpointTag)) return;
  if (i < 0 || i >= static_cast<std::int32_t>(CheckPoints.size())) return;  // finished, or never gathered
  other.setActive(false);
  if (engine::Object* reached = marker(i)) reached->setActive(false);
  // With 3 markers, entering the last takes i from 2 to 3: no next marker is shown, and the range
  // check above turns later entries away.
  ++i;
  if (i < TotalCheckPoints)
    if (engine::Object* next = marker(i)) next->setActive(true);
}

}  // namespace level
