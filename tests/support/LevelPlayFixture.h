#pragma once
// Small scenes for the level's play rules: the game's runtime (its physics
// world), a level controller whose start-up in the first frame sets
// GameManager.Instance, clears the outcome flags and takes the chances from
// the store, the chances text it shows them in, and boxes to build with.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "level/GameManager.h"
#include "support/Recorder.h"
#include "support/WorldFixture.h"

namespace level_play {

using engine::Object;
using engine::Vec3;

class LevelPlayFixture : public testing_support::WorldFixture {
 protected:
  // Stores the level and the chances, then builds the controller, its
  // chances text and `content`; the controller starts in the first frame.
  void buildLevel(int levelNumber, int chances, const std::function<void(engine::World&)>& content) {
    core::Prefs(prefs).set(core::keys::Level, levelNumber);
    core::Prefs(prefs).set(core::keys::Chance, chances);
    build([this, content](engine::World& w) {
      Object& canvas = w.createObject("Canvas");
      canvas.addComponent<engine::ui::Canvas>();
      canvas.addComponent<engine::ui::Rect>();
      auto& shown = w.createObject("ChanceIndicator", &canvas).addComponent<engine::ui::Text>();
      manager = &w.createObject("GameManager").addComponent<level::GameManager>();
      manager->chanceIndicator = shown.refAs(&shown);
      chancesText = &shown;
      content(w);
    });
  }

  // Also for the tables of cases, outside the fixture.
 public:
  static Object& placed(engine::World& w, const std::string& name, Vec3 at, const std::string& tag) {
    Object& o = w.createObject(name);
    o.transform().setPosition(at);
    o.setTag(tag);
    return o;
  }
  // A static collider: ground, a wall, an obstacle.
  static Object& solid(engine::World& w, const std::string& name, Vec3 at, Vec3 size, const std::string& tag = "") {
    Object& o = placed(w, name, at, tag);
    o.addComponent<engine::physics::Collider>().setBox(size);
    return o;
  }
  static Object& trigger(engine::World& w, const std::string& name, Vec3 at, Vec3 size, const std::string& tag = "") {
    Object& o = placed(w, name, at, tag);
    auto& c = o.addComponent<engine::physics::Collider>();
    c.setBox(size);
    c.setTrigger(true);
    return o;
  }
  // A 1 m box with a rigid body: dynamic (falls, feels contacts) or kinematic (goes where it is put).
  static Object& body(engine::World& w, const std::string& name, Vec3 at, bool kinematic) {
    Object& o = placed(w, name, at, "Player");
    o.addComponent<engine::physics::Collider>().setBox({1, 1, 1});
    auto& b = o.addComponent<engine::physics::RigidBody>();
    b.mass = 100;
    b.setKinematic(kinematic);
    return o;
  }

 protected:
  // Error lines that name this class (the level controller's own, about the
  // parts of a level scene these small scenes leave out, are not counted).
  std::vector<std::string> errorsOf(std::string_view className) const {
    std::vector<std::string> out;
    for (const std::string& line : logTexts(engine::LogLevel::Error))
      if (line.find(className) != std::string::npos) out.push_back(line);
    return out;
  }

  host::GameSystems& runtime = gameHost.addGameSystems();
  level::GameManager* manager = nullptr;
  engine::ui::Text* chancesText = nullptr;
};

}  // namespace level_play
