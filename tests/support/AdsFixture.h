#pragma once
// A world with the scripted ad networks provided and the kept ad behaviours
// made as the game makes them (scenes/AdSettings.h: the game's identifiers),
// for the starter's and the controller's tests. Either a bare scene 0 that
// holds only the two ad behaviours, or the game's menu (scene 0) and a small
// level scene (scene 1) where the receivers of a reward matter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "ads/AdsController.h"
#include "ads/AdsStarter.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "scenes/AdSettings.h"
#include "scenes/CarFleet.h"
#include "scenes/LevelScene.h"
#include "scenes/MenuScene.h"
#include "services/AdRecords.h"
#include "services/ScriptedAds.h"
#include "support/SmallLevelScene.h"
#include "support/WorldFixture.h"

namespace testing_support {

class AdsFixture : public WorldFixture {
 protected:
  AdsFixture() { ads.provideTo(world); }

  // Scene 0: the starter and the controller alone; scene 1 an empty stand-in.
  void buildAdsOnly() {
    build([](engine::World& w) {
      ads::AdsController::ensure(w);
      scenes::addAdsStarter(w);
    });
    addScene([](engine::World& w) { w.createObject("SceneOneStandIn"); });
  }
  // Scene 0 the game's menu, scene 1 the game's level scene on small levels;
  // nothing loaded yet. Level 1 with car 0 is stored for the level, and the
  // player has given consent, so every menu start starts the networks.
  void addGameScenes() {
    stored().set(core::keys::Level, 1);
    stored().set(core::keys::Privacy, 1);
    world.addScene("Menu", [](engine::World& w) { scenes::buildMenuScene(w); });
    world.addScene("Game", [](engine::World& w) {
      scenes::buildLevelSceneFrom(w, scenes::LevelSceneContent{smallLevelFolder(),
                                                               std::span(scenes::fleetCars()).first(1)});
    });
  }
  // Loads a scene and runs its first frame (start-up: the menu's start calls,
  // the level's own start of the networks), then one more, in which the
  // networks answer the loads.
  void enterScene(int index) {
    world.loadSceneNow(index);
    step(2);
  }

  // The start-up, and the frame in which the loads it asked for answer.
  void startAds() {
    starter().InitiliazeAds();
    step();
  }

  core::Prefs stored() { return core::Prefs(prefs); }
  static ads::AdsStarter& starter() { return *ads::AdsStarter::Instance.get(); }
  static ads::AdsController& controller() { return *ads::AdsController::Instance.get(); }

  const std::vector<std::string>& calls(const std::string& network) const { return ads.calls(network); }
  long callCount(const std::string& network, const std::string& line) const {
    const auto& all = ads.calls(network);
    return std::count(all.begin(), all.end(), line);
  }
  // What the networks did with one ad: "requested", "loaded", "shown"...
  std::vector<std::string> actions(const std::string& network, const std::string& ad) const {
    return records.actionsOf(network, ad);
  }
  bool did(const std::string& network, const std::string& ad, const std::string& action) const {
    const auto all = actions(network, ad);
    return std::find(all.begin(), all.end(), action) != all.end();
  }
  long shows(const std::string& network, const std::string& ad) const {
    const auto all = actions(network, ad);
    return std::count(all.begin(), all.end(), "shown");
  }

  services::AdRecords records{[this] { return world.time().frame; }};
  services::ScriptedAds ads{world, records};
};

}  // namespace testing_support
