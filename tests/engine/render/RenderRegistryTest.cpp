// What the renderer sees: the parts of objects active in the hierarchy, and
// no part that is gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "support/WorldFixture.h"

namespace {

using engine::MeshRenderer;
using engine::RenderRegistry;

// Checks which mesh renderers, cameras and lights a world's registry reports as objects are
// switched on and off, destroyed, or go away with their world. Tests build objects through the
// fixture, keep raw pointers to the parts, change the objects and ask the registry again. The
// pointers stay usable only while their objects live, so destroyed parts are checked through the
// list's size.
class RenderListing : public testing_support::WorldFixture {
 protected:
  bool listed(const MeshRenderer* r) const {
    const auto& list = RenderRegistry::of(world).meshRenderers();
    // The search compares addresses and never reads through the pointer.
    return std::find(list.begin(), list.end(), r) != list.end();
  }
};

TEST_F(RenderListing, FollowsActivityInTheHierarchy) {
  MeshRenderer *body = nullptr, *wheel = nullptr, *hidden = nullptr;
  engine::Object* car = nullptr;
  build([&](engine::World& w) {
    car = &w.createObject("Car");
    body = &car->addComponent<MeshRenderer>();
    wheel = &w.createObject("Wheel", car).addComponent<MeshRenderer>(engine::MeshShape::Cylinder);
    engine::Object& h = w.createObject("Hidden");
    hidden = &h.addComponent<MeshRenderer>();
    h.setActive(false);
  });
  EXPECT_TRUE(listed(body));
  EXPECT_TRUE(listed(wheel));
  EXPECT_FALSE(listed(hidden));

  // Only the car is switched off; the wheel leaves the list as its child, without being changed
  // itself.
  car->setActive(false);
  EXPECT_FALSE(listed(body));
  EXPECT_FALSE(listed(wheel));
  EXPECT_EQ(RenderRegistry::of(world).meshRenderers().size(), 0u);

  car->setActive(true);
  // The car brought back body and wheel, and this adds the third.
  hidden->object().setActive(true);
  EXPECT_EQ(RenderRegistry::of(world).meshRenderers().size(), 3u);
}

TEST_F(RenderListing, DestroyedPartsLeaveAndTheRestStayListed) {
  std::vector<MeshRenderer*> boxes;
  build([&](engine::World& w) {
    for (int i = 0; i < 5; ++i) boxes.push_back(&w.createObject("Box").addComponent<MeshRenderer>());
  });
  boxes[1]->object().destroy();
  boxes[3]->object().destroy();
  // The list is examined after a step has followed the destroy calls.
  step();
  const auto& list = RenderRegistry::of(world).meshRenderers();
  ASSERT_EQ(list.size(), 3u);
  // Boxes 1 and 3 are left out, since their pointers must not be used any more.
  for (int i : {0, 2, 4}) EXPECT_TRUE(listed(boxes[i])) << i;
}

TEST_F(RenderListing, TheMainCameraHasTheHighestDepthAndTheSunIsTheFirstLight) {
  engine::Camera *low = nullptr, *high = nullptr;
  engine::Light* first = nullptr;
  build([&](engine::World& w) {
    low = &w.createObject("Low").addComponent<engine::Camera>();
    high = &w.createObject("High").addComponent<engine::Camera>();
    // The deeper camera is created second, so being first in line cannot be what makes it the main
    // one.
    high->depth = 2;
    first = &w.createObject("Sun").addComponent<engine::Light>();
    w.createObject("Moon").addComponent<engine::Light>();
  });
  const RenderRegistry& r = RenderRegistry::of(world);
  EXPECT_EQ(r.mainCamera(), high);
  EXPECT_EQ(r.sun(), first);
  high->object().setActive(false);
  // With the deeper camera inactive, the choice falls to the next one.
  EXPECT_EQ(r.mainCamera(), low);
}

TEST(RenderListingLifetime, AWorldsPartsLeaveWithIt) {
  {
    engine::World w;
    w.createObject("Box").addComponent<MeshRenderer>();
    w.createObject("Eye").addComponent<engine::Camera>();
    // Proves the first world did list something, so the empty lists below mean something.
    ASSERT_EQ(RenderRegistry::of(w).meshRenderers().size(), 1u);
  }
  engine::World next;  // may well sit where the last one was
  EXPECT_EQ(RenderRegistry::of(next).meshRenderers().size(), 0u);
  EXPECT_EQ(RenderRegistry::of(next).mainCamera(), nullptr);
}

}  // namespace
