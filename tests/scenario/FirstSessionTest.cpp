// A new player's first session, played through the whole game as they would
// play it: every step is a tap on a control that is on screen, or driving
// with the player's own inputs. The store is a real file; quitting and
// starting again is a second game on the same file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/ClassWide.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "engine/vehicle/VehicleController.h"
#include "host/GameHost.h"
#include "level/GameManager.h"
#include "level/ReferenceRoute.h"
#include "menu/PlayerScroller.h"
#include "presentation/Settings.h"
#include "support/StoreTestSupport.h"

namespace {

namespace keys = core::keys;
using engine::Object;

// The networks have videos for the player, watched to the end.
constexpr const char* kAds = "kestrel.banner=ready,kestrel.rewarded=ready,kestrel.rewarded.result=rewarded";

// One run of the game on the store file, driven frame by frame.
class PlayerSession {
 public:
  explicit PlayerSession(const std::filesystem::path& store) {
    engine::resetClassWideState();  // a new process
    host_ = std::make_unique<host::GameHost>(
        host::HostOptions{.store = host::StoreKind::File, .storePath = store, .adScript = kAds});
    world().loadSceneNow(core::kMenuScene);
  }
  ~PlayerSession() { engine::resetClassWideState(); }

  engine::World& world() { return host_->world(); }
  core::Prefs stored() { return core::Prefs(host_->store()); }
  host::GameHost& host() { return *host_; }

  void step() { world().frame(engine::World::kHeadlessStep); }
  // Plays on until `done` holds; false after `seconds` of the player's time.
  bool playUntil(const std::function<bool()>& done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      step();
    }
    return done();
  }
  void play(double seconds) {
    playUntil([] { return false; }, seconds);
  }

  Object* find(const std::string& path) { return world().findByPath(path); }
  bool onScreen(const std::string& path) {
    Object* o = find(path);
    return o && o->activeInHierarchy();
  }
  // A control the player can tap: on screen, usable, and on no panel still moving.
  bool tappable(const std::string& path) {
    Object* o = find(path);
    if (!o || !o->activeInHierarchy()) return false;
    auto* button = o->getComponent<engine::ui::Button>();
    if (button && !button->interactable) return false;
    for (Object* up = o; up; up = up->parent())
      if (auto* motion = up->getComponent<engine::ui::PanelMotion>();
          motion && motion->state() != engine::ui::PanelMotion::State::AtRest)
        return false;
    return true;
  }
  // Waits (up to 10 s) for the control to be tappable, then taps it.
  void tap(const std::string& path) {
    ASSERT_TRUE(playUntil([&] { return tappable(path); }, 10)) << path << " never came on screen to be tapped";
    if (auto* button = find(path)->getComponent<engine::ui::Button>())
      button->press();
    else
      find(path)->getComponent<engine::ui::Toggle>()->setIsOn(!find(path)->getComponent<engine::ui::Toggle>()->isOn());
  }

  // Drags a slider to `value`, as a finger along it would.
  void slide(const std::string& path, float value) {
    ASSERT_TRUE(playUntil([&] { return tappable(path); }, 10)) << path << " never came on screen";
    find(path)->getComponent<engine::ui::Slider>()->setValue(value);
  }
  float sliderAt(const std::string& path) { return find(path)->getComponent<engine::ui::Slider>()->value(); }

  bool inLevel() { return world().activeScene() == core::kLevelScene && level::GameManager::Instance; }
  // The level's reference route, driven with the player's inputs.
  void driveTheRoute() { ASSERT_NE(level::driveReferenceRoute(world()), nullptr) << "no car or no route to drive"; }
  void holdKey(engine::Key key, bool down) {
    auto& input = host_->systems().input;
    if (down)
      input.keyDown(key);
    else
      input.keyUp(key);
  }

 private:
  std::unique_ptr<host::GameHost> host_;
};

class FirstSession : public testing::Test {
 protected:
  testsupport::TempDir dir;
  std::filesystem::path store = dir.path() / "prefs.sqlite3";
};

// The how-to-play card, on the levels that have one: read and closed.
void readTheCard(PlayerSession& s) {
  if (s.playUntil([&] { return s.tappable("Canvas/InfoPanel/OkButton"); }, 3)) s.tap("Canvas/InfoPanel/OkButton");
}

// From the menu at rest to the level scene's first playable moment: the
// garage, ">" until the car wanted is on show, SELECT, the level's button,
// then the how-to-play card.
void openLevel(PlayerSession& s, int level, int car = 0) {
  s.tap("Canvas/MainPanel/Play");
  for (int taps = 0; menu::PlayerScroller::Instance->CarCounter != car; ++taps) {
    ASSERT_LT(taps, 8) << "car " << car << " is not in the garage";
    s.tap("Canvas/GaragePanel/NextCar");
  }
  s.tap("Canvas/GaragePanel/NextPanel/Select");
  s.tap("Canvas/LevelPanel/Level" + std::to_string(level));
  ASSERT_TRUE(s.playUntil([&] { return s.inLevel(); }, 10)) << "level " << level << " never opened";
  readTheCard(s);
}

// Wins the level open now, and goes home with the reward.
void winLevel(PlayerSession& s) {
  s.driveTheRoute();
  ASSERT_TRUE(s.playUntil([&] { return s.onScreen("Canvas/CompletePanel"); }, 90)) << "the route did not park";
  s.tap("Canvas/CompletePanel/HomeButton");
  ASSERT_TRUE(s.playUntil([&] { return s.world().activeScene() == core::kMenuScene; }, 10));
}

TEST_F(FirstSession, ANewPlayersFirstSessionIsAllKeptForTheirNextOne) {
  std::int32_t cashAtQuit = 0;
  {
    PlayerSession s(store);
    s.step();
    // 1. The consent screen, and nothing of the ads until the answer.
    ASSERT_TRUE(s.onScreen("Canvas/PrivacyPanel"));
    EXPECT_TRUE(s.host().adRecords().all().empty());
    s.tap("Canvas/PrivacyPanel/Agree");
    EXPECT_EQ(s.stored().get(keys::Privacy), 1);

    // 2. The menu, and level 1 won.
    ASSERT_NO_FATAL_FAILURE(openLevel(s, 1));
    ASSERT_NO_FATAL_FAILURE(winLevel(s));
    EXPECT_EQ(s.stored().get(keys::LevelPassed), 1);
    const std::int32_t afterLevelOne = s.stored().get(keys::Currency);
    EXPECT_GT(afterLevelOne, 0) << "the level paid";

    // 3. A video for cash, from the menu bar's FREE button.
    s.tap("Canvas/PermanentPanel/FreeCash");
    s.tap("Canvas/CashOfferPanel/Watch");
    ASSERT_TRUE(s.playUntil([&] { return s.stored().get(keys::Currency) > afterLevelOne; }, 5)) << "no cash paid";
    s.tap("Canvas/CashOfferPanel/Close");

    // 4. A car of the garage: the first, unlocked with a video.
    s.tap("Canvas/MainPanel/Play");
    s.tap("Canvas/GaragePanel/NextCar");
    s.tap("Canvas/GaragePanel/CarValue1/Button");
    ASSERT_TRUE(s.playUntil([&] { return s.stored().get(keys::Car2) == 1; }, 5)) << "the video car stayed locked";
    s.tap("Canvas/GaragePanel/NextPanel/Select");
    EXPECT_EQ(s.stored().get(keys::PlayerCar), 1);
    s.tap("Canvas/LevelPanel/Back");
    s.tap("Canvas/GaragePanel/Back");

    // 5. Level 2 won with the new car; level 3, where a hit counts, failed and restarted.
    ASSERT_NO_FATAL_FAILURE(openLevel(s, 2, 1));
    ASSERT_NO_FATAL_FAILURE(winLevel(s));
    ASSERT_NO_FATAL_FAILURE(openLevel(s, 3, 1));
    s.holdKey(engine::Key::Up, true);
    ASSERT_TRUE(s.playUntil([&] { return s.onScreen("Canvas/FailPanel"); }, 20)) << "full speed ahead hit nothing";
    s.holdKey(engine::Key::Up, false);
    s.tap("Canvas/FailPanel/RestartButton");
    ASSERT_TRUE(s.playUntil([&] { return s.inLevel() && !s.onScreen("Canvas/FailPanel"); }, 10));
    EXPECT_EQ(s.stored().get(keys::Level), 3) << "the same level again";
    readTheCard(s);
    s.tap("Canvas/PlayPanel/PauseButton");
    s.tap("Canvas/PausePanel/HomeButton");
    ASSERT_TRUE(s.playUntil([&] { return s.world().activeScene() == core::kMenuScene; }, 10));

    // 6. The settings: tilt to steer, the music quieter, the effects too.
    s.tap("Canvas/MainPanel/Settings");
    s.tap("Canvas/SettingsPanel/Controls/Tilt/Background");
    ASSERT_NO_FATAL_FAILURE(s.slide("Canvas/SettingsPanel/Sound/MenuMusic/Volume", 0.3f));
    ASSERT_NO_FATAL_FAILURE(s.slide("Canvas/SettingsPanel/Sound/Effects/Volume", 0.6f));
    s.tap("Canvas/SettingsPanel/Close");
    EXPECT_EQ(s.stored().get(keys::ControlSelected), 2);

    // 7. Quit.
    cashAtQuit = s.stored().get(keys::Currency);
    s.tap("Canvas/MainPanel/Quit");
    s.tap("Canvas/QuitPanel/Yes");
    EXPECT_TRUE(s.world().quitRequested());
  }
  {
    // 8. The next session: straight to the menu, everything kept.
    PlayerSession s(store);
    s.step();
    EXPECT_FALSE(s.onScreen("Canvas/PrivacyPanel")) << "consent is asked once";
    EXPECT_TRUE(s.playUntil([&] { return s.tappable("Canvas/MainPanel/Play"); }, 5));
    EXPECT_EQ(s.stored().get(keys::Currency), cashAtQuit);
    EXPECT_EQ(s.stored().get(keys::LevelPassed), 2);
    EXPECT_EQ(s.stored().get(keys::Car2), 1);
    EXPECT_EQ(s.stored().get(keys::PlayerCar), 1);
    EXPECT_EQ(s.stored().get(keys::Skip), 2);
    EXPECT_FLOAT_EQ(s.stored().get(keys::SVolume), 0.3f);
    EXPECT_FLOAT_EQ(s.stored().get(keys::FXVolume), 0.6f);
    EXPECT_FLOAT_EQ(s.sliderAt("Canvas/SettingsPanel/Sound/MenuMusic/Volume"), 0.3f);
    EXPECT_FLOAT_EQ(s.sliderAt("Canvas/SettingsPanel/Sound/Effects/Volume"), 0.6f);
    EXPECT_FLOAT_EQ(s.find("UI_AudioManager/Music")->getComponent<engine::AudioSource>()->volume(), 0.3f)
        << "the menu music plays at the volume kept";
    const auto* tilt = s.find("Canvas/SettingsPanel/Controls/Tilt/Background")->getComponent<engine::ui::Image>();
    EXPECT_EQ(tilt->color, presentation::Settings::kActiveColor) << "tilt is marked as the steering";
    s.tap("Canvas/MainPanel/Play");
    s.tap("Canvas/GaragePanel/NextPanel/Select");
    EXPECT_TRUE(s.playUntil([&] { return s.tappable("Canvas/LevelPanel/Level3"); }, 5)) << "level 3 is open";
    EXPECT_FALSE(s.find("Canvas/LevelPanel/Level4")->getComponent<engine::ui::Button>()->interactable);
    s.tap("Canvas/LevelPanel/Level3");
    ASSERT_TRUE(s.playUntil([&] { return s.inLevel(); }, 10));
    s.step();
    EXPECT_TRUE(engine::vehicle::VehicleController::useAccelerometer) << "the level steers by tilt";
    EXPECT_FALSE(engine::vehicle::VehicleController::useSteeringWheel);
    EXPECT_FLOAT_EQ(s.find("Game_AudioManager/Music")->getComponent<engine::AudioSource>()->volume(), 0.3f)
        << "and plays its music at the volume kept";
  }
}

}  // namespace
