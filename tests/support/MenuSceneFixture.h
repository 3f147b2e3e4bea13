#pragma once
// The menu scene for the menu controller's and the garage's tests: the
// game's menu scene builder on the game runtime, with the in-memory store,
// and a stand-in level scene as build index 1 so that choosing a level has
// something to load. A test may give the world the scripted ad networks and
// an ad starter (`offerAds.start()`, support/OfferAds.h) before it builds the
// scene; each test sets the store, then builds; start-up runs in frame 1.
// The store starts as a returning player's who has given consent (Privacy 1),
// so the menu comes in 3 s after the start; a test of the first start sets
// Privacy back to 0.
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Object.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Text.h"
#include "menu/PlayerScroller.h"
#include "menu/UIManager.h"
#include "presentation/UIAnimator.h"
#include "scenes/CarFleet.h"
#include "scenes/MenuScene.h"
#include "support/OfferAds.h"
#include "support/WorldFixture.h"

namespace testing_support {

inline constexpr const char* kLevelStandIn = "LevelStandIn";

class MenuSceneFixture : public WorldFixture {
 protected:
  MenuSceneFixture() { stored().set(core::keys::Privacy, 1); }

  core::Prefs stored() { return core::Prefs(prefs); }

  // The menu as scene 0, loaded; a stand-in level as scene 1.
  void buildScene(std::span<const scenes::CarSettings> cars = scenes::fleetCars()) {
    build([this, cars](engine::World& w) { scene = scenes::buildMenuSceneFrom(w, scenes::MenuSceneContent{cars}); });
    addScene([](engine::World& w) { w.createObject(kLevelStandIn); });
  }
  // Built and started: the start-up steps have run.
  void startMenu() {
    buildScene();
    step();
  }

  // With consent given, the menu bar and the main menu are called in 3 s
  // after the start; each waits 1 s and slides for under half a second.
  static constexpr double kMenuAtRest = 4.5;
  void runUntilMenuAtRest() { runGameSeconds(kMenuAtRest); }

  // Runs until the game time has moved on by `seconds`.
  void runGameSeconds(double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) step();
  }

  menu::UIManager& manager() { return *scene.manager.get(); }
  menu::PlayerScroller& scroller() { return *scene.scroller.get(); }
  presentation::UIAnimator& animator() { return *scene.ui.animator.get(); }
  engine::Object& nextPanel() { return *animator().nextPanel.get(); }
  static bool shown(const engine::Ref<engine::ui::PanelMotion>& panel) { return panel->object().activeSelf(); }
  engine::Object& car(int index) { return *manager().playerCars.at(static_cast<std::size_t>(index)).get(); }
  engine::Object& priceObject(int entry) { return *manager().carValues.at(static_cast<std::size_t>(entry)).get(); }
  std::string cashText() { return manager().currencyIndicator->text; }

  // The cars shown and the price objects shown, by index.
  std::vector<int> carsShown() {
    std::vector<int> out;
    for (std::size_t i = 0; i < manager().playerCars.size(); ++i)
      if (manager().playerCars[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  std::vector<int> priceObjectsShown() {
    std::vector<int> out;
    for (std::size_t i = 0; i < manager().carValues.size(); ++i)
      if (manager().carValues[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  bool levelStandInLoaded() const { return world.findByPath(kLevelStandIn) != nullptr; }

  host::GameSystems& runtime = gameHost.addGameSystems();
  OfferAds offerAds{world};
  scenes::MenuScene scene;
};

}  // namespace testing_support
