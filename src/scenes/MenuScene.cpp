#include "scenes/MenuScene.h"

#include <string>

#include "ads/AdsController.h"
#include "core/GameShape.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "menu/CurrencyManager.h"
#include "menu/EconomySystem.h"
#include "menu/GarageCars.h"
#include "menu/PlayerScroller.h"
#include "menu/UIManager.h"
#include "presentation/UIAnimator.h"
#include "scenes/CarFleet.h"
#include "scenes/EnergyIcons.h"
#include "scenes/InterfaceKit.h"
#include "scenes/MenuShowroom.h"

namespace scenes {
namespace {

using namespace interface_kit;

const engine::Vec3 kFloorSize{14, 0.5f, 14};
constexpr float kCarDropHeight = 0.5f;  // the cars settle onto the floor from here
constexpr int kLevelColumns = 9;
constexpr glm::vec2 kLevelButton{112, 88}, kLevelPitch{132, 104};

ButtonLook buttonLook(engine::Color color, float fontSize = 44) {
  ButtonLook look;
  look.color = color;
  look.fontSize = fontSize;
  return look;
}
TextLook textLook(engine::Color color, float fontSize) {
  TextLook look;
  look.color = color;
  look.fontSize = fontSize;
  return look;
}

// The cars on a floor of their own, car 0 shown: browsing starts from it.
std::vector<engine::ObjectRef> buildGarageCars(engine::World& w, engine::Object& showroom,
                                               std::span<const CarSettings> garage) {
  engine::Object& floor = w.createObject("Floor", &showroom);
  floor.transform().setLocalPosition({0, -kFloorSize.y * 0.5f, 0});
  floor.addComponent<engine::physics::Collider>().setBox(kFloorSize);
  std::vector<engine::ObjectRef> cars;
  for (int i = 0; i < static_cast<int>(garage.size()); ++i) {
    engine::Object& car = buildFleetCar(w, &showroom, garage[static_cast<std::size_t>(i)], i).object();
    car.transform().setLocalPosition({0, kCarDropHeight, 0});
    car.setActive(i == 0);
    cars.push_back(car.ref());
  }
  return cars;
}

// One price object per sold token: the video cars offer their video, the
// others their price with a buy button. All hidden: car 0 has none.
std::vector<engine::Ref<engine::ui::Button>> buildPriceObjects(engine::Object& garage, menu::UIManager& manager) {
  std::vector<engine::Ref<engine::ui::Button>> buttons;
  for (const menu::GarageCar& car : menu::garageCars()) {
    const std::string token(car.token);
    engine::Object& value =
        element(garage, "CarValue" + std::to_string(car.priceEntry + 1), {0.5f, 1.0f}, {0, -150}, {720, 120});
    const bool video = car.how == menu::Unlock::Video;
    text(value, "Price", video ? "WATCH A VIDEO TO UNLOCK" : std::to_string(car.price), textLook(palette::text, 40),
         {0, 0.5f}, {20, 0}, {420, 100});
    engine::ui::Button& button =
        labelledButton(value, "Button", video ? "WATCH" : "BUY",
                       buttonLook(video ? palette::purple : palette::green, 40), {1, 0.5f}, {-20, 0}, {240, 100});
    button.addBinding(video ? "UIManager.ShowKestrelRewarded(" + token + ")"
                            : "UIManager.PurchaseAnything(" + token + ")");
    value.setActive(false);
    manager.carValues.push_back(value.ref());
    buttons.push_back(button.refAs(&button));
  }
  return buttons;
}

// Level n calls SelectLevel(n); start-up makes the earned ones usable.
void buildLevelButtons(engine::Object& panel, menu::UIManager& manager) {
  const glm::vec2 origin{-kLevelPitch.x * (kLevelColumns - 1) * 0.5f, -kLevelPitch.y * 2.0f + 40};
  for (int n = 1; n <= core::kLevelCount; ++n) {
    const int column = (n - 1) % kLevelColumns, row = (n - 1) / kLevelColumns;
    const glm::vec2 at =
        origin + glm::vec2(kLevelPitch.x * static_cast<float>(column), kLevelPitch.y * static_cast<float>(row));
    engine::ui::Button& button = labelledButton(panel, "Level" + std::to_string(n), std::to_string(n),
                                                buttonLook(palette::blue, 40), {0.5f, 0.5f}, at, kLevelButton);
    button.addBinding("UIManager.SelectLevel(" + std::to_string(n) + ")");
    button.interactable = false;
    manager.levelSelection.push_back(button.refAs(&button));
  }
}

// The energy row in the menu bar, lit by the economy 4 s after start-up.
void buildEnergy(engine::Object& bar) {
  auto& economy = bar.world().createObject("EconomySystem").addComponent<menu::EconomySystem>();
  economy.energySprites = buildEnergyIcons(bar);
}

}  // namespace

MenuScene buildMenuScene(engine::World& world) { return buildMenuSceneFrom(world, MenuSceneContent{fleetCars()}); }

MenuScene buildMenuSceneFrom(engine::World& world, const MenuSceneContent& content) {
  ads::AdsController::ensure(world);  // kept across scenes: the menu makes it
  auto& manager = world.createObject("UIManager").addComponent<menu::UIManager>();
  engine::Object& showroom = world.createObject("Showroom");
  manager.playerCars = buildGarageCars(world, showroom, content.cars);
  buildShowroom(world, showroom);  // the stand, its lights and the camera rig round the cars
  world.createObject("CurrencyManager").addComponent<menu::CurrencyManager>();

  MenuScene scene;
  scene.ui = buildMenuInterface(world);
  scene.manager = manager.refAs(&manager);
  presentation::UIAnimator& animator = *scene.ui.animator.get();
  engine::Object& garage = animator.garagePanel->object();
  scene.priceButtons = buildPriceObjects(garage, manager);
  engine::ui::Button& back =
      labelledButton(garage, "BackCar", "<", buttonLook(palette::orange, 64), {0, 0.5f}, {30, 0}, {140, 140});
  back.addBinding("UIManager.OnClickNextCar(back)");
  engine::ui::Button& next =
      labelledButton(garage, "NextCar", ">", buttonLook(palette::orange, 64), {1, 0.5f}, {-30, 0}, {140, 140});
  next.addBinding("UIManager.OnClickNextCar(next)");
  // Offered only while nextPanel shows, since choosing does not look at the unlock key.
  engine::ui::Button& select = labelledButton(*animator.nextPanel.get(), "Select", "SELECT", buttonLook(palette::green),
                                              {0.5f, 1.0f}, {0, -60}, {360, 110});
  select.addBinding("UIManager.SelectVehicle");
  scene.nextCarButton = next.refAs(&next);
  scene.backCarButton = back.refAs(&back);
  scene.selectButton = select.refAs(&select);

  manager.currencyIndicator = [&] {
    engine::ui::Text& cash = text(animator.permanentPanel->object(), "Cash", "0", textLook(palette::gold, 56),
                                  {0.5f, 0.5f}, {0, 20}, {600, 90});
    return cash.refAs(&cash);
  }();
  buildLevelButtons(animator.levelPanel->object(), manager);
  buildEnergy(animator.permanentPanel->object());

  auto& scroller = world.createObject("PlayerScroller").addComponent<menu::PlayerScroller>();
  scene.scroller = scroller.refAs(&scroller);
  return scene;
}

}  // namespace scenes
