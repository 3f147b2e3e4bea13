#pragma once
// The fireworks of a completed level: the first time its object is active,
// it activates the object of each of its particle systems and starts it
// playing, in list order. The level controller activates that object 2 s
// after the level is completed.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"
#include "engine/Ref.h"
#include "engine/render/ParticleSystem.h"

namespace level {

class FireWorks : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<FireWorks>& c);

  std::vector<engine::Ref<engine::ParticleSystem>> fireWorks;

  void onStart() override;
};

}  // namespace level
