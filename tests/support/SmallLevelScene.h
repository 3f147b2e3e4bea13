#pragma once
// A small level scene for the level controller's tests: 45 empty levels with
// their start points (level n at (n, 0.5, 3n), turned 8n - 180 degrees), three
// cars turned otherwise, level 21's two objects, the heads-up and complete
// panel texts, the level animator's panels, a chase camera, the fireworks
// camera, the level's sound and the kept ad controller, on the game runtime.
// Each test sets the store, then builds the scene; start-up runs in frame 1.
#include <map>
#include <string>

#include "ads/AdsController.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/ChaseCamera.h"
#include "level/GameManager.h"
#include "presentation/Game_AudioManager.h"
#include "presentation/UIAnimatorGame.h"
#include "scenes/LevelAudio.h"
#include "support/LevelPanels.h"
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

class SmallLevelScene : public WorldFixture {
 protected:
  SmallLevelScene() { world.provide<platform::PreferenceStore>(&store); }

  core::Prefs stored() { return core::Prefs(store); }

  // Builds the scene as build indexes 0 and 1 (so that home and restart
  // load something) and loads it; its start-up runs in the next frame.
  void buildScene() {
    auto builder = [this](engine::World& w) {
      engine::Object& canvas = w.createObject("Canvas");
      canvas.addComponent<engine::ui::Canvas>();
      canvas.addComponent<engine::ui::Rect>();
      animator = &canvas.addComponent<presentation::UIAnimatorGame>();
      addLevelPanels(w, canvas, *animator);
      infoText = &w.createObject("Text", &animator->infoPanel->object()).addComponent<engine::ui::Text>();
      auto text = [&](const char* name) {
        auto& t = w.createObject(name, &canvas).addComponent<engine::ui::Text>();
        t.text = "-";
        return t.refAs(&t);
      };

      manager = &w.createObject("GameManager").addComponent<level::GameManager>();
      manager->levelIndicator = text("Level");
      manager->chanceIndicator = text("Chances");
      manager->skipIndicator = text("Skips");
      manager->upperBandCurrency = text("Cash");
      for (int n = 1; n <= 45; ++n) {
        engine::Object& lvl = w.createObject("Level" + std::to_string(n));
        lvl.setActive(false);
        manager->levels.push_back(lvl.ref());
        engine::Object& start = w.createObject("Start" + std::to_string(n));
        start.transform().setPosition(startPosition(n));
        start.transform().setEuler(startEuler(n));
        manager->level_startPoints.push_back(start.ref());
      }
      for (const char* name : {"Barrier", "Gate"}) {
        engine::Object& o = w.createObject(name, manager->levels[20].get());
        manager->level21_Objects.push_back(o.ref());
      }
      for (int i = 0; i < 3; ++i) {
        engine::Object& car = w.createObject("Car" + std::to_string(i));
        car.transform().setEuler({5, 123, 0});  // turned otherwise in the scene
        car.setActive(false);
        manager->playerCars.push_back(car.ref());
      }
      engine::Object& camera = w.createObject("Main Camera");
      camera.setTag("MainCamera");
      chase = &camera.addComponent<engine::vehicle::ChaseCamera>();

      manager->levelCompleteValue = text("LevelReward");
      manager->totalCurrencyValue = text("Balance");
      manager->skipIsNotEnough = text("NoSkip");
      manager->skipButton = w.createObject("SkipButton", &canvas).ref();
      manager->rewardDoubler = w.createObject("RewardDoubler", &canvas).ref();
      engine::Object& fireworks = w.createObject("FireWorksCam");
      fireworks.setActive(false);
      manager->fireWorksCam = fireworks.addComponent<engine::Camera>().refAs(fireworks.getComponent<engine::Camera>());

      audio = &scenes::buildLevelAudio(w);
      ads::AdsController::ensure(w);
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
