// A steady frame of the game allocates nothing: a level driven along its
// reference route, and the menu standing at rest, each run through the game's
// own host for 600 frames (10 s) after they have settled. On failure the
// message shows where the first allocations were made.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "alloc/CountingAllocator.h"
#include "core/PreferenceKeys.h"
#include "core/Prefs.h"
#include "engine/ClassWide.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/Controls.h"
#include "engine/vehicle/Autopilot.h"
#include "engine/vehicle/VehicleController.h"
#include "host/GameHost.h"
#include "level/GameManager.h"
#include "level/PlayerCheckPoints.h"
#include "level/ReferenceRoute.h"
#include "scenes/GameScenes.h"

namespace {

namespace keys = core::keys;

constexpr int kCountedFrames = 600;

// A fault in the counter would let every scene below pass: each replaced form
// must be seen.
TEST(CountingAllocator, CountsEveryFormOfNew) {
  struct Form {
    const char* name;
    void (*allocateAndFree)();
  };
  const Form forms[] = {
      {"new", [] { delete new int(1); }},
      {"new[]", [] { delete[] new int[3]; }},
      {"nothrow new", [] { delete new (std::nothrow) int(1); }},
      {"nothrow new[]", [] { delete[] new (std::nothrow) int[3]; }},
      {"aligned new", [] { delete new (std::align_val_t{64}) int(1); }},
      {"aligned new[]", [] { ::operator delete[](::operator new[](24, std::align_val_t{64}), std::align_val_t{64}); }},
      {"aligned nothrow new",
       [] { ::operator delete (::operator new (8, std::align_val_t{64}, std::nothrow), std::align_val_t{64}); }},
      {"a vector's growth", [] { std::vector<int>(100, 1).swap(*std::make_unique<std::vector<int>>()); }},
  };
  for (const Form& form : forms) {
    alloctest::AllocationCount count;
    form.allocateAndFree();
    count.stop();
    EXPECT_GE(count.allocations(), 1U) << form.name << " was not counted";
  }
}

TEST(CountingAllocator, SaysWhereItCountedAndStopsCounting) {
  alloctest::AllocationCount count;
  auto kept = std::make_unique<std::vector<double>>(8);
  count.stop();
  kept.reset();
  auto after = std::make_unique<int>(2);
  EXPECT_EQ(count.allocations(), 2U);  // the vector object and its elements
  EXPECT_NE(count.where().find("allocation 1:"), std::string::npos) << count.where();
  EXPECT_NE(count.where().find("make_unique"), std::string::npos) << count.where();
}

// The game's own host, as the benchmarks run it: a store in memory, the
// scripted networks, the game systems, headless. No log on the console.
class SteadyFrame : public testing::Test {
 protected:
  SteadyFrame() {
    engine::resetClassWideState();
    engine::Log::setEcho(false);
    engine::Log::setCapture(false);
    // As the windowed game runs: the log of sounds played is the simulator's
    // report, and a parking sensor near a wall plays a beep every few frames.
    host_.systems().audio.setRecordPlays(false);
  }
  ~SteadyFrame() override {
    engine::Log::setCapture(true);
    engine::Log::setEcho(true);
    engine::resetClassWideState();
  }

  engine::World& world() { return host_.world(); }
  void play(int frames) {
    for (int i = 0; i < frames; ++i) world().frame();
  }
  // The frames counted, and where the first allocations in them came from.
  void expectNoAllocationIn(int frames, const char* scene) {
    alloctest::AllocationCount count;
    play(frames);
    count.stop();
    EXPECT_EQ(count.allocations(), 0U) << scene << ": " << count.allocations() << " allocations in " << frames
                                       << " steady frames; the first were made at\n"
                                       << count.where();
  }

  host::GameHost host_;
};

class SteadyLevelFrame : public SteadyFrame, public testing::WithParamInterface<int> {};

TEST_P(SteadyLevelFrame, DrivingTheRouteAllocatesNothing) {
  core::Prefs(host_.store()).set(keys::Level, GetParam());
  world().loadSceneNow(scenes::kLevelScene);
  play(60);
  // A level with a how-to-play card waits for OK, as a player would press it.
  if (engine::Object* ok = world().findByPath("Canvas/InfoPanel/OkButton"); ok && ok->activeInHierarchy())
    ok->getComponent<engine::ui::Button>()->press();
  play(90);  // the start-up over: the driving panel comes in at 2 s
  auto* car = engine::vehicle::VehicleController::findActive(world());
  ASSERT_NE(car, nullptr);
  ASSERT_NE(level::driveReferenceRoute(world()), nullptr) << "no route to drive";
  play(120);  // 2 s on the road; level 1 parks some 10 s later, just after the frames counted

  const engine::Vec3 before = car->object().transform().position();
  const auto* checkpoints = world().findFirst<level::PlayerCheckPoints>();
  ASSERT_NE(checkpoints, nullptr);
  const std::int32_t reachedBefore = checkpoints->i;
  expectNoAllocationIn(kCountedFrames, "level");
  // What was counted was driving, checkpoints passed on the way: the car
  // moved, and the level is still on (its end builds the result panel).
  EXPECT_GT(glm::distance(before, car->object().transform().position()), 2.0f);
  EXPECT_GT(checkpoints->i, reachedBefore) << "no checkpoint was passed in the frames counted";
  EXPECT_FALSE(level::GameManager::levelComplete.get()) << "the route parked within the frames counted";
  EXPECT_FALSE(level::GameManager::levelFail.get());
}

INSTANTIATE_TEST_SUITE_P(Levels, SteadyLevelFrame, testing::Values(1, 10),
                         [](const testing::TestParamInfo<int>& caseInfo) {
                           return "Level" + std::to_string(caseInfo.param);
                         });

TEST_F(SteadyFrame, TheMenuAtRestAllocatesNothing) {
  core::Prefs(host_.store()).set(keys::Privacy, 1);  // consent given: the main menu, its banner and showroom
  world().loadSceneNow(scenes::kMenuScene);
  play(360);  // ~6 s: the loading panel gone, the main panel in, the energy row lit
  ASSERT_NE(world().findByPath("Canvas/MainPanel"), nullptr);
  ASSERT_TRUE(world().findByPath("Canvas/MainPanel")->activeInHierarchy());
  expectNoAllocationIn(kCountedFrames, "menu");
}

}  // namespace
