#include "scenes/MenuScene.h"

#include <map>
#include <string>

#include "ads/AdsController.h"
#include "core/GameShape.h"
#include "engine/Assets.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "menu/CarNameLabel.h"
#include "menu/CurrencyManager.h"
#include "menu/EconomySystem.h"
#include "menu/GarageCars.h"
#include "menu/LevelLocks.h"
#include "menu/LoaderOffer.h"
#include "menu/MenuKeys.h"
#include "menu/PlayerScroller.h"
#include "menu/UIManager.h"
#include "presentation/UIAnimator.h"
#include "scenes/AdSettings.h"
#include "scenes/CarFleet.h"
#include "scenes/EnergyIcons.h"
#include "scenes/InterfaceKit.h"
#include "scenes/MenuAudio.h"
#include "scenes/MenuControlSettings.h"
#include "scenes/MenuGifts.h"
#include "scenes/MenuLoading.h"
#include "scenes/MenuOffers.h"
#include "scenes/MenuPanels.h"
#include "scenes/MenuPrivacy.h"
#include "scenes/MenuSettings.h"
#include "scenes/MenuShowroom.h"

namespace scenes {
namespace {

using namespace interface_kit;

const engine::Vec3 kFloorSize{14, 0.5f, 14};
constexpr float kCarDropHeight = 0.5f;  // the cars settle onto the floor from here
constexpr int kLevelColumns = 9;
constexpr glm::vec2 kLevelButton{124, 100}, kLevelPitch{136, 108};
// Brace-initialising a look would leave its icon unnamed, which the build warns of.
ButtonLook buttonLook(engine::Color color, float fontSize = 44) {
  ButtonLook look;
  look.color = color;
  look.fontSize = fontSize;
  return look;
}

constexpr glm::vec2 kThumbnail{116, 65};  // the level pictures are 16:9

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
        element(garage, "CarValue" + std::to_string(car.priceEntry + 1), {0.5f, 0.5f}, {0, 36}, {720, 110});
    const bool video = car.how == menu::Unlock::Video;
    engine::ui::Text& price = text(value, "Price", video ? "WATCH A VIDEO TO UNLOCK" : std::to_string(car.price),
                                   TextLook{.fontSize = 40, .color = palette::text}, {0, 0.5f}, {20, 0}, {420, 100});
    engine::ui::Button& button =
        labelledButton(value, "Button", video ? "WATCH" : "BUY",
                       buttonLook(video ? palette::purple : palette::green, 40), {1, 0.5f}, {-20, 0}, {240, 100});
    if (video)
      makeCarUnlockOffer(value, price, button, token);  // shown while a Kestrel video is loaded
    else
      button.addBinding("UIManager.PurchaseAnything(" + token + ")");
    value.setActive(false);
    manager.carValues.push_back(value.ref());
    buttons.push_back(engine::refTo(button));
  }
  return buttons;
}

// Level n's picture, read once per run: every menu build shows the same 45.
std::shared_ptr<const engine::UiTexture> levelThumbnail(int n) {
  static std::map<int, std::shared_ptr<const engine::UiTexture>> loaded;
  auto [at, added] = loaded.try_emplace(n);
  if (added) {
    const std::string file = (n < 10 ? "thumbnails/level0" : "thumbnails/level") + std::to_string(n) + ".png";
    at->second = engine::ui::loadPngTexture(engine::assetPath(file).string());
  }
  return at->second;
}

// A padlock over the picture: a ring above a body, on a dark veil.
engine::Object& buildLock(engine::Object& button) {
  engine::Object& lock = element(button, "Lock", {0.5f, 0}, {0, 4}, kThumbnail);
  roundedImage(lock, kThumbnail, 8, palette::chip);
  roundedImage(element(lock, "Ring", {0.5f, 0.5f}, {0, -9}, {30, 30}), {30, 30}, 15, palette::gold);
  roundedImage(element(lock, "Hole", {0.5f, 0.5f}, {0, -7}, {16, 18}), {16, 18}, 8, palette::chip);
  roundedImage(element(lock, "Body", {0.5f, 0.5f}, {0, 10}, {40, 28}), {40, 28}, 6, palette::gold);
  return lock;
}

// A tick in the picture's top right corner, on a dark disc: a level passed.
engine::Object& buildPassedMark(engine::Object& button) {
  engine::Object& mark = element(button, "Passed", {1, 0}, {-6, 8}, {34, 34});
  roundedImage(mark, {34, 34}, 17, palette::chip);
  iconImage(mark, "Tick", Icon::Check, {0.5f, 0.5f}, {0, 0}, 26, palette::gold);
  mark.setActive(false);
  return mark;
}

// Level n calls SelectLevel(n); start-up makes the earned ones usable, and
// the locks follow the buttons.
void buildLevelButtons(engine::Object& panel, menu::UIManager& manager, const engine::Ref<engine::ui::Text>& hint) {
  auto& locks = panel.world().createObject("LevelLocks").addComponent<menu::LevelLocks>();
  const glm::vec2 origin{-kLevelPitch.x * (kLevelColumns - 1) * 0.5f, -235};
  for (int n = 1; n <= core::kLevelCount; ++n) {
    const int column = (n - 1) % kLevelColumns, row = (n - 1) / kLevelColumns;
    const glm::vec2 at =
        origin + glm::vec2(kLevelPitch.x * static_cast<float>(column), kLevelPitch.y * static_cast<float>(row));
    engine::ui::Button& button = labelledButton(panel, "Level" + std::to_string(n), "", buttonLook(palette::blue),
                                                {0.5f, 0.5f}, at, kLevelButton);
    engine::Object& picture = element(button.object(), "Thumbnail", {0.5f, 0}, {0, 4}, kThumbnail);
    picture.addComponent<engine::ui::Image>().sprite = levelThumbnail(n);
    text(button.object(), "Number", std::to_string(n), TextLook{.fontSize = 30, .color = palette::text}, {0.5f, 1},
         {0, -2}, {110, 30});
    button.addBinding("UIManager.SelectLevel(" + std::to_string(n) + ")");
    button.interactable = false;
    manager.levelSelection.push_back(engine::refTo(button));
    locks.buttons.push_back(engine::refTo(button));
    locks.locks.push_back(buildLock(button.object()).ref());
    locks.passedMarks.push_back(buildPassedMark(button.object()).ref());
  }
  locks.hint = hint;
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
  addAdsStarter(world);               // kept too
  addConsentFlow(world);              // starts first: see scenes/MenuPrivacy.h
  auto& manager = world.createObject("UIManager").addComponent<menu::UIManager>();
  engine::Object& showroom = world.createObject("Showroom");
  manager.playerCars = buildGarageCars(world, showroom, content.cars);
  buildShowroom(world, showroom);  // the stand, its lights and the camera rig round the cars
  world.createObject("CurrencyManager").addComponent<menu::CurrencyManager>();

  MenuScene scene;
  scene.ui = buildMenuInterface(world);
  scene.manager = engine::refTo(manager);
  presentation::UIAnimator& animator = *scene.ui.animator.get();
  engine::Object& garage = animator.garagePanel->object();
  scene.priceButtons = buildPriceObjects(garage, manager);
  engine::ui::Button& back =
      labelledButton(garage, "BackCar", "<", buttonLook(palette::orange, 64), {0.5f, 0.5f}, {-480, 20}, {140, 140});
  back.addBinding("UIManager.OnClickNextCar(back)");
  engine::ui::Button& next =
      labelledButton(garage, "NextCar", ">", buttonLook(palette::orange, 64), {0.5f, 0.5f}, {480, 20}, {140, 140});
  next.addBinding("UIManager.OnClickNextCar(next)");
  // Offered only while nextPanel shows, since choosing does not look at the
  // unlock key. Choosing is the step before the level selection.
  engine::ui::Button& select = labelledButton(*animator.nextPanel.get(), "Select", "SELECT", buttonLook(palette::green),
                                              {1, 1}, {-40, -30}, {320, 110});
  select.addBinding("UIManager.SelectVehicle")
      .addBinding("UIAnimator.GarageAnimator(out)")
      .addBinding("UIAnimator.LevelAnimator(in)")
      .addBinding("AnimationController.GoToLevels");
  auto& name = garage.addComponent<menu::CarNameLabel>();
  name.cars = manager.playerCars;
  for (const CarSettings& car : content.cars) name.names.push_back(car.name);
  engine::ui::Text& nameText =
      text(garage, "CarName", "", TextLook{.fontSize = 48, .color = palette::text}, {0.5f, 0}, {0, 74}, {720, 60});
  name.label = engine::refTo(nameText);
  animator.nextPanel->setActive(true);  // car 0, shown first, is everyone's: its SELECT is offered
  scene.nextCarButton = engine::refTo(next);
  scene.backCarButton = engine::refTo(back);
  scene.selectButton = engine::refTo(select);

  manager.currencyIndicator = [&] {
    engine::ui::Text& cash = text(animator.permanentPanel->object(), "Cash", "0",
                                  TextLook{.fontSize = 56, .color = palette::gold}, {1, 0.5f}, {-30, 8}, {360, 90});
    return engine::refTo(cash);
  }();
  scene.panels = buildMenuPanels(scene.ui);
  scene.offers = buildMenuOffers(scene.ui, scene.panels);
  scene.gifts = buildMenuGifts(scene.ui);
  const MenuSettingsAreas settings = buildMenuSettingsAreas(scene.ui);
  scene.privacy = buildMenuPrivacy(scene.ui, *settings.privacy.get());
  buildMenuControlSettings(*settings.controls.get(), *settings.settings.get());
  buildMenuAudio(world, settings.sound);
  scene.options = buildMenuOptionsCard(scene.ui);
  buildLevelButtons(animator.levelPanel->object(), manager, scene.panels.levelHint);
  auto& keys = world.createObject("MenuKeys").addComponent<menu::MenuKeys>();
  keys.ways.push_back({scene.privacy.question.panel, scene.privacy.question.back});  // over everything
  keys.ways.push_back({scene.options.keys.panel, scene.options.keys.back});          // over the options card
  keys.ways.push_back({scene.options.panel, scene.options.back});
  for (const PanelBack& way : scene.panels.backs) keys.ways.push_back({way.panel, way.back});
  buildEnergy(animator.permanentPanel->object());
  const LoadingPanelContent loading = buildLoadingPanelContent(animator.loadingPanel->object());
  auto& offer = animator.loadingPanel->object().addComponent<menu::LoaderOffer>();
  offer.levelPanel = animator.levelPanel->object().ref();
  offer.controls = loading.loader;

  auto& scroller = world.createObject("PlayerScroller").addComponent<menu::PlayerScroller>();
  scene.scroller = engine::refTo(scroller);
  return scene;
}

}  // namespace scenes
