#pragma once
// A headless world for tests: built from a scene builder, stepped frame by
// frame or until a condition holds, with an in-memory preference store and
// analytics kept in memory, the log captured instead of echoed, and every
// class-wide slot put back to its first value before and after, so that no
// test sees another's state.
//
// The world is a host's (host::GameHost), set up as the game sets up its
// own, without the game's scenes and, unless a test asks for them with
// gameHost.addGameSystems(), without the game's systems: a behaviour test's
// world has only what the test adds.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ClassWide.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "host/GameHost.h"
#include "services/AnalyticsLog.h"
#include "services/MemoryPreferenceStore.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
 protected:
  WorldFixture() : WorldFixture(bareHost()) {}
  // Another seed, scenes or systems; the store stays the in-memory one, as `prefs` is it.
  explicit WorldFixture(const host::HostOptions& options) : gameHost((resetForATest(), options)) {}
  ~WorldFixture() override { engine::resetClassWideState(); }

  // No scenes, no systems, the store and the analytics in memory.
  static host::HostOptions bareHost() { return host::HostOptions{.gameSystems = false, .scenes = {}}; }

  // Adds the builder as scene 0 (and more as 1, 2, ...) and loads the first.
  void build(engine::SceneBuilder builder) {
    world.addScene("Scene" + std::to_string(world.sceneCount()), std::move(builder));
    if (world.activeScene() < 0) world.loadSceneNow(0);
  }
  void addScene(engine::SceneBuilder builder) {
    world.addScene("Scene" + std::to_string(world.sceneCount()), std::move(builder));
  }

  // Steps frames; a larger unscaled step makes long waits at a small time
  // scale cheap to test (the simulator always uses 1/60 s).
  void step(int frames = 1, double unscaledStep = engine::World::kHeadlessStep) {
    for (int i = 0; i < frames; ++i) world.frame(unscaledStep);
  }
  // Steps until the condition holds after a frame; false if it never did.
  bool runUntil(const std::function<bool()>& condition, int maxFrames,
                double unscaledStep = engine::World::kHeadlessStep) {
    for (int i = 0; i < maxFrames; ++i) {
      world.frame(unscaledStep);
      if (condition()) return true;
    }
    return false;
  }

  // The frames of the world's events named `what`, in order.
  std::vector<std::int64_t> eventFrames(std::string_view what) const {
    std::vector<std::int64_t> out;
    for (const engine::WorldEvent& e : world.events())
      if (e.what == what) out.push_back(e.frame);
    return out;
  }
  std::vector<std::string> logTexts(engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const engine::LogLine& l : engine::Log::captured())
      if (l.level == level) out.push_back(l.text);
    return out;
  }

  host::GameHost gameHost;
  engine::World& world = gameHost.world();
  services::MemoryPreferenceStore& prefs = gameHost.memoryStore();
  services::AnalyticsLog& analytics = gameHost.analytics();  // kept in memory

 private:
  // Before the host is made: no class-wide slot or log line of an earlier test reaches it.
  static void resetForATest() {
    engine::resetClassWideState();
    engine::Log::setEcho(false);
    engine::Log::clearCapture();
  }
};

}  // namespace testing_support
