// The currency holder lives for the whole run: the first one is kept across
// scene loads, a later one removes itself, and Instance finds one the slot
// lost track of.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Object.h"
#include "menu/CurrencyManager.h"
#include "support/WorldFixture.h"

namespace {

class CurrencyManagerTest : public testing_support::WorldFixture {
 protected:
  // Scene 0 and scene 1 each place a manager, as two menu loads would.
  void buildTwoScenes() {
    for (int scene = 0; scene < 2; ++scene)
      build([this, scene](engine::World& w) {
        engine::Object& o = w.createObject("CurrencyManager" + std::to_string(scene));
        made.push_back(o.ref());
        o.addComponent<menu::CurrencyManager>();
      });
  }
  std::vector<engine::ObjectRef> made;  // every manager's object, in order of making
};

TEST_F(CurrencyManagerTest, ALaterSceneCopyDestroysItselfAndTheFirstStays) {
  buildTwoScenes();
  menu::CurrencyManager* first = menu::CurrencyManager::Instance(world);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(&first->object(), made.at(0).get());

  for (int load = 0; load < 2; ++load) {  // there and back again
    world.loadScene(1 - load);
    step();
    step();
    EXPECT_EQ(menu::CurrencyManager::Instance(world), first) << "load " << load;
    EXPECT_NE(made.at(0).get(), nullptr) << "the first manager's object was kept";
  }
  ASSERT_EQ(made.size(), 3u);
  for (std::size_t i = 1; i < made.size(); ++i)
    EXPECT_EQ(made[i].get(), nullptr) << "the copy made " << i << " removed its own object";
  int managers = 0;
  world.forEachBehaviour([&](engine::Behaviour& b) { managers += dynamic_cast<menu::CurrencyManager*>(&b) ? 1 : 0; });
  EXPECT_EQ(managers, 1);
}

TEST_F(CurrencyManagerTest, InstanceFindsTheSceneManagerWhenTheSlotIsEmptyAndKeepsIt) {
  engine::ObjectRef held;
  build([&](engine::World& w) {
    engine::Object& o = w.createObject("Holder");
    o.setActive(false);  // its creation step waits until it is shown
    o.addComponent<menu::CurrencyManager>();
    held = o.ref();
  });
  addScene([](engine::World& w) { w.createObject("Empty"); });
  ASSERT_FALSE(menu::CurrencyManager::_instance);
  menu::CurrencyManager* found = menu::CurrencyManager::Instance(world);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(&found->object(), held.get());
  world.loadScene(1);
  step();
  EXPECT_NE(held.get(), nullptr) << "the found manager is kept across the load";
  EXPECT_EQ(menu::CurrencyManager::Instance(world), found);
}

TEST_F(CurrencyManagerTest, InstanceIsEmptyWithoutAManager) {
  build([](engine::World& w) { w.createObject("Nothing"); });
  EXPECT_EQ(menu::CurrencyManager::Instance(world), nullptr);
}

}  // namespace
