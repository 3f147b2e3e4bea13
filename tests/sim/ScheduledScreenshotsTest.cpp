// The simulator's screenshots are taken in the drawing phase of their frame:
// a shot sees what that frame drew, before the frame's end-of-frame
// routines, its destruction and the scene load it asked for. A writer that
// notes what the world holds stands in for the offscreen drawing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "sim/ScheduledScreenshots.h"
#include "support/WorldFixture.h"

namespace {

// In frame 2 it asks for scene 1, destroys "Doomed" and waits for the end of the frame.
struct Stage : engine::Behaviour {
  inline static bool endOfFrameRan = false;
  void onUpdate() override {
    if (world().time().frame != 2) return;
    world().loadScene(1);
    world().find("Doomed")->destroy();
    startRoutine(atTheEnd());
  }
  engine::Routine atTheEnd() {
    co_await engine::EndOfFrame{};
    endOfFrameRan = true;
  }
};

struct Seen {
  std::int64_t frame = 0;
  int scene = -1;
  bool doomedThere = false;
  bool endOfFrameRan = false;
  bool operator==(const Seen&) const = default;
};

class ScheduledShots : public testing_support::WorldFixture {
 protected:
  ScheduledShots() {
    Stage::endOfFrameRan = false;
    build([](engine::World& w) {
      w.createObject("Stage").addComponent<Stage>();
      w.createObject("Doomed");
    });
    addScene([](engine::World& w) { w.createObject("Next"); });
  }

  sim::ShotWriter noting(bool succeed = true) {
    return [this, succeed](engine::World& w, const sim::ScheduledScreenshot&, std::string& error) {
      seen.push_back({w.time().frame, w.activeScene(), w.find("Doomed") != nullptr, Stage::endOfFrameRan});
      if (!succeed) error = "the disk is full";
      return succeed;
    };
  }

  std::vector<Seen> seen;
};

TEST_F(ScheduledShots, AShotSeesItsFrameAsDrawnBeforeTheEndOfFrameWork) {
  const std::vector<sim::ScheduledScreenshot> shots = {{1, "a.png"}, {2, "b.png"}, {3, "c.png"}, {9, "never.png"}};
  sim::ScheduledScreenshots system(shots, noting());
  engine::AddedSystem added(world, system, engine::SystemSlot::Screenshot);
  step(3);
  EXPECT_THAT(seen,
              testing::ElementsAre(Seen{1, 0, true, false},
                                   // frame 2 asked for scene 1 and destroyed Doomed: neither has happened yet
                                   Seen{2, 0, true, false},
                                   // the load, the destruction and the end-of-frame routine came after frame 2's shot
                                   Seen{3, 1, false, true}));
  EXPECT_FALSE(system.failed());
}

TEST_F(ScheduledShots, TwoShotsOfOneFrameAreBothTakenAndAFailureIsLoggedWithItsFrame) {
  const std::vector<sim::ScheduledScreenshot> shots = {{2, "a.png"}, {2, "b.png"}};
  sim::ScheduledScreenshots system(shots, noting(false));
  engine::AddedSystem added(world, system, engine::SystemSlot::Screenshot);
  step(2);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_TRUE(system.failed());
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              testing::ElementsAre("screenshot of frame 2 not written: the disk is full",
                                   "screenshot of frame 2 not written: the disk is full"));
}

}  // namespace
