// The main-thread queue, the random source and the Euler convention.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "support/WorldFixture.h"

namespace {

// Covers engine parts that behaviours lean on: work handed over to the main thread, seeded random
// numbers, and the rotation and parenting maths. The queue tests need frames, so they use the
// world fixture and note the frame number in which a callback ran. The others call the code
// directly and compare values, including the edges of ranges and poses that go through a parent.
class MainThread : public testing_support::WorldFixture {};

TEST_F(MainThread, CallbacksPostedFromSeveralThreadsEachRunOnceOnTheMainThreadInTheNextFrame) {
  build([](engine::World&) {});
  // Brings the world to frame 1, so the posted work is expected in frame 2.
  step();
  const std::thread::id mainId = std::this_thread::get_id();
  constexpr int kThreads = 8, kEach = 250;
  // One counter per callback, so both a lost and a repeated one show. Thread 2's callback 5 has
  // index 2 * 250 + 5 = 505.
  std::vector<int> runs(kThreads * kEach, 0);
  std::atomic<int> offMain{0};
  std::vector<std::int64_t> frames;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        world.mainThread().post([&, n = t * kEach + i] {
          ++runs[n];
          // Counted rather than asserted, and atomic, since a callback on the wrong thread could
          // race with others.
          if (std::this_thread::get_id() != mainId) ++offMain;
          frames.push_back(world.time().frame);
        });
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(frames.size(), 0u) << "nothing runs before the next frame";
  // Three frames, though one should do: a callback that was late or ran twice would show up in
  // `frames` or `runs`.
  step(3);
  EXPECT_THAT(runs, testing::Each(1));
  EXPECT_EQ(offMain.load(), 0);
  EXPECT_THAT(frames, testing::Each(2));
}

TEST_F(MainThread, PostedDuringAFrameRunsInTheNextFrameAndIsDroppedIfItsOwnerWentMeanwhile) {
  struct Poster : engine::Behaviour {
    std::vector<std::int64_t>* ran = nullptr;
    void onUpdate() override {
      // The callback may run after this behaviour is gone, so it captures a copy of the pointer
      // and not `this`.
      std::vector<std::int64_t>* r = ran;
      engine::World& w = world();
      if (w.time().frame == 1) w.mainThread().post([r, &w] { r->push_back(w.time().frame); });
      if (w.time().frame == 2) {
        // Posted with an owner, which is destroyed at the end of this same frame. The callback
        // would be due in frame 3, is dropped, and -1 never reaches the list.
        w.mainThread().post(object().id(), [r] { r->push_back(-1); });
        object().destroy();
      }
    }
  };
  std::vector<std::int64_t> ran;
  build([&](engine::World& w) { w.createObject("P").addComponent<Poster>().ran = &ran; });
  step(4);
  EXPECT_THAT(ran, testing::ElementsAre(2));
}

TEST(RandomSource, SameSeedSameSequenceAndValuesStayInTheirRange) {
  engine::Random a(7), b(7), c(8);
  std::vector<std::int32_t> fromA, fromB, fromC;
  for (int i = 0; i < 100; ++i) {
    fromA.push_back(a.range(500, 1000));
    fromB.push_back(b.range(500, 1000));
    fromC.push_back(c.range(500, 1000));
  }
  EXPECT_EQ(fromA, fromB);
  EXPECT_NE(fromA, fromC);

  struct Case {
    std::int32_t lo, hi;
  };
  // Besides ordinary ranges: a single value, negative bounds, and the widest range an int32 pair
  // can give.
  for (const Case& r : {Case{500, 1000}, Case{0, 2}, Case{-5, -4}, Case{INT32_MIN, INT32_MAX}}) {
    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      const std::int32_t v = a.range(r.lo, r.hi);
      ASSERT_GE(v, r.lo);
      ASSERT_LT(v, r.hi);
      seen.insert(v);
    }
    // Widened first, because INT32_MAX - INT32_MIN is 4294967295 and does not fit in 32 bits.
    const std::int64_t span = static_cast<std::int64_t>(r.hi) - r.lo;
    // With one or two possible values, 2000 draws are practically sure to hit them; for wide
    // ranges that cannot be expected.
    if (span <= 2) {
      EXPECT_EQ(static_cast<std::int64_t>(seen.size()), span) << "every value comes up";
    }
  }
  // An empty or reversed range has no value to draw, and gives back its lower bound.
  EXPECT_EQ(a.range(3, 3), 3);
  EXPECT_EQ(a.range(5, 1), 5);
  for (int i = 0; i < 2000; ++i) {
    const float f = a.range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    // The two bounds are neighbouring floats, so 1.0 is the sole valid result, and rounding up
    // would return the excluded upper bound.
    const float g = a.range(1.0f, 1.0000001f);
    ASSERT_LT(g, 1.0000001f);
  }
  EXPECT_EQ(a.range(2.0f, 2.0f), 2.0f);
}

TEST(EulerConvention, YawPitchRollComposeAsDocumentedAndReadBack) {
  // A car facing +Z turned 90 degrees about Y faces +X.
  const engine::Vec3 forward = engine::quatFromEuler({0, 90, 0}) * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(forward.x, 1, 1e-6);
  EXPECT_NEAR(forward.z, 0, 1e-6);
  // Pitch 90 about X tips +Z down to -Y (nose down).
  const engine::Vec3 nose = engine::quatFromEuler({90, 0, 0}) * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(nose.y, -1, 1e-6);
  // Pitch stays short of 90 degrees, where yaw and roll turn about the same axis and can no longer
  // be told apart when read back.
  for (const engine::Vec3 e : {engine::Vec3(0, 0, 0), engine::Vec3(10, 20, 30), engine::Vec3(-45, 170, -90),
                               engine::Vec3(0, -135, 5), engine::Vec3(89, 0, 0)}) {
    const engine::Vec3 back = engine::eulerFromQuat(engine::quatFromEuler(e));
    EXPECT_NEAR(back.x, e.x, 1e-3);
    EXPECT_NEAR(back.y, e.y, 1e-3);
    EXPECT_NEAR(back.z, e.z, 1e-3);
  }
}

TEST(Transforms, WorldPoseGoesThroughParentsAndSurvivesReparenting) {
  engine::World world;
  engine::Object& parent = world.createObject("Parent");
  engine::Object& child = world.createObject("Child", &parent);
  parent.transform().setLocalPosition({10, 0, 0});
  parent.transform().setLocalEuler({0, 90, 0});
  child.transform().setLocalPosition({0, 0, 2});  // 2 m ahead of the parent
  // The parent's yaw of 90 turns the child's +Z offset into +X, so the position is 10 + 2 = 12 in
  // x and 0 in z.
  const engine::Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 12, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  EXPECT_NEAR(child.transform().euler().y, 90, 1e-3);
  child.setParent(nullptr, /*keepWorldPose=*/true);
  // With no parent, local and world position are the same, so the kept world position now reads as
  // the local one.
  EXPECT_NEAR(child.transform().localPosition().x, 12, 1e-5);
  child.transform().setPosition({1, 2, 3});
  child.setParent(&parent, true);
  const engine::Vec3 again = child.transform().position();
  EXPECT_NEAR(again.x, 1, 1e-5);
  EXPECT_NEAR(again.y, 2, 1e-5);
  EXPECT_NEAR(again.z, 3, 1e-5);
  // Child is already below Parent, so this would close a loop in the hierarchy, and it is refused.
  EXPECT_THROW(parent.setParent(&child), engine::ProgrammerError);
}

}  // namespace
