#pragma once
// A small level scene for the level controller's tests: the game's level
// scene, built from 45 tiny levels (level n starts at (n, 0.5, 3n), turned
// 8n - 180 degrees; level 21 holds its two objects) and the garage's first
// three cars, on the game runtime. Each test sets the store, then builds the
// scene; start-up runs in frame 1.
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "level/GameManager.h"
#include "level/LevelFile.h"
#include "presentation/Game_AudioManager.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/CarFleet.h"
#include "scenes/LevelScene.h"
#include "support/WorldFixture.h"

namespace testing_support {

// The memory store, counting the integer writes of each key.
class CountingStore final : public platform::PreferenceStore {
 public:
  std::int32_t getInt(std::string_view key) override { return inner.getInt(key); }
  void setInt(std::string_view key, std::int32_t value) override {
    ++intWrites[std::string(key)];
    inner.setInt(key, value);
  }
  float getFloat(std::string_view key) override { return inner.getFloat(key); }
  void setFloat(std::string_view key, float value) override { inner.setFloat(key, value); }
  std::string getString(std::string_view key) override { return inner.getString(key); }
  void setString(std::string_view key, std::string_view value) override { inner.setString(key, value); }
  std::optional<platform::PrefValue> stored(std::string_view key) override { return inner.stored(key); }
  bool saving() const override { return inner.saving(); }
  std::string saveProblem() const override { return inner.saveProblem(); }
  void beginTransaction() override { beginTransactionOf(inner); }
  void endTransaction(bool keep) noexcept override { endTransactionOf(inner, keep); }

  services::MemoryPreferenceStore inner;
  std::map<std::string, int> intWrites;
};

inline engine::Vec3 startPosition(int level) { return {float(level), 0.5f, 3.0f * static_cast<float>(level)}; }
inline engine::Vec3 startEuler(int level) { return {0, 8.0f * static_cast<float>(level) - 180.0f, 0}; }

// A folder of 45 tiny finish levels, written once per test process: level n is a
// 12 m square of road under its start point, a checkpoint and a finish ahead
// of it, and a two-point route; level 21 also holds its two special objects.
inline const std::filesystem::path& smallLevelFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "curbside-small-levels";
    std::filesystem::create_directories(dir);
    const auto vec = [](engine::Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); };
    const auto box = [&](engine::Vec3 at, engine::Vec3 size) {
      return nlohmann::json{{"position", vec(at)}, {"size", vec(size)}};
    };
    for (int n = 1; n <= level::kLevelCount; ++n) {
      const engine::Vec3 start = startPosition(n);
      nlohmann::json file{{"level", n},
                          {"name", "Small " + std::to_string(n)},
                          {"kind", "finish"},
                          {"start", {{"position", vec(start)}, {"rotation", vec(startEuler(n))}}},
                          {"ground", nlohmann::json::array({box(start - engine::Vec3(0, 0.25f, 0), {12, 0.5f, 12})})},
                          {"checkpoints", nlohmann::json::array({box(start + engine::Vec3(0, 1, 3), {4, 2, 1})})},
                          {"finish", box(start + engine::Vec3(0, 1, 5), {4, 2, 1})},
                          {"route", nlohmann::json::array({nlohmann::json{{"position", {start.x, start.z}}},
                                                           nlohmann::json{{"position", {start.x, start.z + 5}}}})}};
      if (n == level::kLevelWithHiddenObjects) {
        nlohmann::json special = nlohmann::json::array();
        for (const char* name : {"Barrier", "Gate"})
          special.push_back({{"name", name},
                             {"collider", "solid"},
                             {"boxes", nlohmann::json::array({box(start + engine::Vec3(4, 0.5f, 0), {1, 1, 1})})}});
        file["special"] = special;
      }
      // Test processes run side by side and share the folder: each writes
      // its own copy and moves it into place whole.
      const std::filesystem::path path = dir / level::levelFileName(n);
      const std::filesystem::path part = path.string() + "." + std::to_string(std::random_device{}()) + ".part";
      std::ofstream(part) << file.dump(1);
      std::filesystem::rename(part, path);
    }
    return dir;
  }();
  return folder;
}

class SmallLevelScene : public WorldFixture {
 protected:
  // The store is a player's who gave consent on an earlier run, so the level
  // starts the ad networks as a run from a level does.
  SmallLevelScene() {
    world.provide<platform::PreferenceStore>(&store);
    stored().set(core::keys::Privacy, 1);
  }

  core::Prefs stored() { return core::Prefs(store); }

  // Builds the scene as build indexes 0 and 1 (so that home and restart
  // load something) and loads it; its start-up runs in the next frame. The
  // game's level scene builder, with the small levels and the garage's first
  // three cars.
  void buildScene() {
    auto builder = [this](engine::World& w) {
      scenes::buildLevelSceneFrom(w, scenes::LevelSceneContent{smallLevelFolder(),
                                                               std::span(scenes::fleetCars()).first(3)});
      manager = w.findFirst<level::GameManager>();
      animator = w.findFirst<presentation::UIAnimatorGame>();
      audio = w.findFirst<presentation::Game_AudioManager>();
      chase = w.findFirst<engine::vehicle::ChaseCamera>();
      infoText = w.findByPath("Canvas/InfoPanel/Text")->getComponent<engine::ui::Text>();
    };
    build(builder);
    addScene(builder);
  }
  void startLevel(int level, int car = 0) {
    stored().set(core::keys::Level, level);
    stored().set(core::keys::PlayerCar, car);
    buildScene();
    step();
  }
  // Builds the scene on level 1 with car 0, then stores `level` and `car`
  // for the controller's start-up to meet: what the builder would refuse.
  void startLevelStoredAfterBuild(int level, int car) {
    stored().set(core::keys::Level, 1);
    stored().set(core::keys::PlayerCar, 0);
    buildScene();
    stored().set(core::keys::Level, level);
    stored().set(core::keys::PlayerCar, car);
    step();
  }
  // Runs until the game time has moved on by `seconds`.
  void runGameSeconds(double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) step();
  }
  bool active(const engine::Ref<engine::ui::PanelMotion>& p) const { return p->object().activeSelf(); }
  std::string text(const engine::Ref<engine::ui::Text>& t) const { return t->text; }

  // The clips each play of the effects source started, in order.
  std::vector<std::string> effectsPlayed() const {
    std::vector<std::string> out;
    for (const engine::AudioPlay& p : runtime.audio.plays())
      if (p.source.ends_with("/Effects")) out.push_back(p.clip);
    return out;
  }

  CountingStore store;
  host::GameSystems& runtime = gameHost.addGameSystems();
  presentation::Game_AudioManager* audio = nullptr;
  presentation::UIAnimatorGame* animator = nullptr;
  level::GameManager* manager = nullptr;
  engine::ui::Text* infoText = nullptr;
  engine::vehicle::ChaseCamera* chase = nullptr;
};

}  // namespace testing_support
