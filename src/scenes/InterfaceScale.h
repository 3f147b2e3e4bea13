#pragma once
// The player's interface scale (core::options::InterfaceScale, 0.8 to 1.5)
// applied to the whole on-screen interface: read from the store as the game
// starts and each time a scene has loaded, and again by Apply() (the options
// card calls it when its slider moves). The interface system holds it under
// the cap that keeps every panel on the window (engine/ui/UiSystem.h).
//
// It lives on an object of its own kept across scene loads; between scene
// loads its per-frame step compares one number (the count of the world's
// events, of which a scene load is one).
#include <cstddef>

#include "engine/Behaviour.h"
#include "engine/ClassInfo.h"

namespace scenes {

class InterfaceScale : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<InterfaceScale>& c);
  void onStart() override;
  void onUpdate() override;
  // Reads the stored scale and gives it to the interface system.
  void Apply();

 private:
  std::size_t eventsSeen_ = 0;
};

// Makes the kept "InterfaceScale" object.
InterfaceScale& buildInterfaceScale(engine::World& world);

}  // namespace scenes
