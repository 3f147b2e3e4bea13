// The menu scene as its builder puts the pieces together: the garage cars on
// the showroom's stand under its camera, the energy row lit by the economy,
// and the currency holder kept for the next scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "menu/CurrencyManager.h"
#include "menu/EconomySystem.h"
#include "presentation/AnimationController.h"
#include "presentation/Garage.h"
#include "scenes/EnergyIcons.h"
#include "support/MenuSceneFixture.h"

namespace {

using testing::ElementsAre;

class MenuSceneTest : public testing_support::MenuSceneFixture {
 protected:
  std::vector<int> energyShown() {
    std::vector<int> out;
    const auto* economy = world.findFirst<menu::EconomySystem>();
    for (std::size_t i = 0; i < economy->energySprites.size(); ++i)
      if (economy->energySprites[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
};

TEST_F(MenuSceneTest, TheShownCarStandsOnTheShowroomStageUnderItsCameraRig) {
  startMenu();
  engine::Object* camera = world.findWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->parent(), nullptr);
  EXPECT_NE(camera->parent()->getComponent<presentation::AnimationController>(), nullptr)
      << "the main camera rides the rig the menu's moves fly";
  EXPECT_NE(world.find("ShowroomStage"), nullptr);
  // The garage's turn acts on the cars' root, so the car on show turns on its stand.
  EXPECT_NE(car(0).parent()->getComponent<presentation::Garage>(), nullptr);
}

TEST_F(MenuSceneTest, TheEnergyRowInTheMenuBarLightsItsFirstEightFourSecondsAfterStartUp) {
  stored().set(core::keys::EnergyValue, 3);
  startMenu();
  EXPECT_EQ(world.findFirst<menu::EconomySystem>()->energySprites.size(),
            static_cast<std::size_t>(scenes::kEnergyIconCount));
  EXPECT_TRUE(energyShown().empty());
  runGameSeconds(4.05);
  EXPECT_THAT(energyShown(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
  EXPECT_EQ(stored().get(core::keys::EnergyValue), 8);
}

TEST_F(MenuSceneTest, TheCurrencyHolderGoesWithThePlayerIntoTheLevelScene) {
  startMenu();
  menu::CurrencyManager* holder = menu::CurrencyManager::Instance(world);
  ASSERT_NE(holder, nullptr);
  manager().SelectLevel(1);
  runGameSeconds(3.1);
  ASSERT_NE(world.find(testing_support::kLevelStandIn), nullptr) << "the level scene has loaded";
  EXPECT_EQ(menu::CurrencyManager::Instance(world), holder);
}

}  // namespace
