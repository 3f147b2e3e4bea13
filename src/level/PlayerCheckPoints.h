#pragma once
// The checkpoint chain, on the player's car. The chain is the ordered
// children of the level's object "CheckPoints" (Point1, Point2, ..., tagged
// "point"); only the marker to reach next shows. Driving into it hides it and
// shows the one after; once the last is reached none shows and the chain is
// finished.
//
// The level scene gathers the chain (LevelOn) and shows its first marker
// (ResetCheckPoints) on the chosen car right after the level controller's
// start-up, when the chosen level is the only active one.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"

namespace level {

class PlayerCheckPoints : public engine::Behaviour {
 public:
  std::int32_t i = 0;  // the marker to reach next
  std::int32_t TotalCheckPoints = 0;
  engine::ObjectRef CPs;                       // the chain's parent, "CheckPoints"
  std::vector<engine::ObjectRef> CheckPoints;  // its markers, in the parent's child order

  static void describe(engine::ClassBuilder<PlayerCheckPoints>& c);

  // Finds the active "CheckPoints" and gathers its markers; shows or hides
  // nothing and keeps `i`.
  void LevelOn();
  // Fills CheckPoints from the children of CPs, 0 to TotalCheckPoints - 1.
  void GetCheckPointsAdded();
  // Hides every marker but the first; the chain starts again.
  void ResetCheckPoints();

  void onTriggerEnter(engine::Object& other) override;

 private:
  engine::Object* marker(std::int32_t index) const;
};

}  // namespace level
