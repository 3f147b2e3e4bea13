// The menu scene as its builder puts the pieces together: the garage cars on
// the showroom's stand under its camera, the energy row lit by the economy,
// and the currency holder kept for the next scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/OperationCall.h"
#include "engine/input/InputState.h"
#include "engine/ui/Controls.h"
#include "menu/CurrencyManager.h"
#include "menu/EconomySystem.h"
#include "presentation/AnimationController.h"
#include "presentation/Garage.h"
#include "presentation/PanelTransition.h"
#include "scenes/EnergyIcons.h"
#include "support/MenuSceneFixture.h"

namespace {

using engine::ui::Button;
using engine::ui::PanelMotion;
using testing::ElementsAre;
using ButtonRef = engine::Ref<Button>;
using PanelRef = engine::Ref<PanelMotion>;

class MenuSceneTest : public testing_support::MenuSceneFixture {
 protected:
  // Gives the positions of the lit icons in rising order, so a test sees which ones are lit and
  // not just how many. The scene must have started, since the economy is looked up in it.
  std::vector<int> energyShown() {
    std::vector<int> out;
    const auto* economy = world.findFirst<menu::EconomySystem>();
    for (std::size_t i = 0; i < economy->energySprites.size(); ++i)
      if (economy->energySprites[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  static bool atRest(const PanelRef& panel) {
    return panel->object().activeInHierarchy() && panel->state() == PanelMotion::State::AtRest;
  }
  // Gives false if the panel has not come to rest within the limit. Callers assert on it, so a
  // panel that gets stuck fails the test instead of hanging it.
  bool untilAtRest(const PanelRef& panel) {
    return runUntil([&] { return atRest(panel); }, 600);
  }
  // Waits until the object itself is switched off, which is later than the end of its way out: a
  // panel stays active for a while after that.
  bool untilGone(const PanelRef& panel) {
    return runUntil([&] { return !panel->object().activeSelf(); }, 600);
  }
  // What a tap needs: the button on screen and usable; then it is pressed as a tap presses it.
  void press(const ButtonRef& button) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->object().activeInHierarchy()) << button->object().path() << " is not on screen";
    ASSERT_TRUE(button->interactable) << button->object().path();
    button->press();
  }
  // A wrong path is reported here by name and returns an empty reference, which press() then
  // refuses.
  ButtonRef button(const std::string& path) {
    engine::Object* o = world.findByPath(path);
    if (!o) ADD_FAILURE() << "no " << path;
    return o ? o->getComponent<Button>()->refAs(o->getComponent<Button>()) : ButtonRef{};
  }
  void escape() {
    // The key is down for one frame and up again before this returns, so each call counts as a new
    // press and not as a key held down.
    runtime.input.beginFrame();
    runtime.input.keyDown(engine::Key::Escape);
    step();
    runtime.input.keyUp(engine::Key::Escape);
    runtime.input.beginFrame();
  }
  // The panels the player sees, by name: coming in or at rest (one gone out stays active a while).
  static bool up(const PanelRef& p) {
    // A panel on its way out is still active, so its state has to be looked at too.
    return p->object().activeSelf() && p->state() != PanelMotion::State::PlayingOut &&
           p->state() != PanelMotion::State::Out;
  }
  // Names come in the order of allPanels(), not in the order the panels opened, so expected lists
  // must be written in that order.
  std::vector<std::string> panelsUp() {
    std::vector<std::string> out;
    for (const PanelRef& p : allPanels())
      if (up(p)) out.push_back(p->object().name());
    return out;
  }
  // A panel missing from this list goes unseen by panelsUp(), so add new ones here. The loading
  // panel and the options card are not in it.
  std::vector<PanelRef> allPanels() {
    presentation::UIAnimator& a = animator();
    return {a.permanentPanel,   a.mainPanel,        a.garagePanel,  a.levelPanel,
            a.setingsPanel,     a.giftPanel,        a.creditsPanel, a.outOfCashPanel,
            a.AmazingCashPanel, scene.ui.quitPanel, a.privacyPanel, a.withdrawConsentPanel};
  }
};

TEST_F(MenuSceneTest, TheShownCarStandsOnTheShowroomStageUnderItsCameraRig) {
  startMenu();
  engine::Object* camera = world.findWithTag("MainCamera");
  ASSERT_NE(camera, nullptr);
  // The rig is the camera's direct parent; an object put between them would break this test.
  ASSERT_NE(camera->parent(), nullptr);
  EXPECT_NE(camera->parent()->getComponent<presentation::AnimationController>(), nullptr)
      << "the main camera rides the rig the menu's moves fly";
  EXPECT_NE(world.find("ShowroomStage"), nullptr);
  // The garage's turn acts on the cars' root, so the car on show turns on its stand.
  EXPECT_NE(car(0).parent()->getComponent<presentation::Garage>(), nullptr);
}

TEST_F(MenuSceneTest, TheEnergyRowInTheMenuBarLightsItsFirstEightFourSecondsAfterStartUp) {
  // Stored before the scene starts, because the economy works from the stored value. It begins at
  // 3 and must be 8 at the end, the same as the number of icons lit.
  stored().set(core::keys::EnergyValue, 3);
  startMenu();
  EXPECT_EQ(world.findFirst<menu::EconomySystem>()->energySprites.size(),
            static_cast<std::size_t>(scenes::kEnergyIconCount));
  EXPECT_TRUE(energyShown().empty());
  // Just past the four second mark; before it, no icon is lit even though 3 is stored.
  runGameSeconds(4.05);
  EXPECT_THAT(energyShown(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7));
  EXPECT_EQ(stored().get(core::keys::EnergyValue), 8);
}

TEST_F(MenuSceneTest, TheCurrencyHolderGoesWithThePlayerIntoTheLevelScene) {
  startMenu();
  // Kept as a pointer and compared after the level has loaded, to show that the same object went
  // along and not a new one built in its place.
  menu::CurrencyManager* holder = menu::CurrencyManager::Instance(world);
  ASSERT_NE(holder, nullptr);
  manager().SelectLevel(1);
  // 3.1 seconds outlast the loading wait, so the level scene is in place for the check that
  // follows.
  runGameSeconds(3.1);
  ASSERT_NE(world.find(testing_support::kLevelStandIn), nullptr) << "the level scene has loaded";
  EXPECT_EQ(menu::CurrencyManager::Instance(world), holder);
}

TEST_F(MenuSceneTest, ANewPlayerReachesLevelOnesLoadingFromTheFirstScreenInThreePresses) {
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel)) << "the main menu comes in at start";
  EXPECT_TRUE(atRest(animator().permanentPanel)) << "with the cash bar";
  // Each press waits for its panel to come to rest, as press() takes only a button that is on
  // screen and usable.
  press(scene.panels.play);
  ASSERT_TRUE(untilAtRest(animator().garagePanel));
  EXPECT_FALSE(up(animator().mainPanel));
  press(scene.selectButton);
  ASSERT_TRUE(untilAtRest(animator().levelPanel));
  EXPECT_FALSE(up(animator().garagePanel)) << "SELECT goes on to the levels";
  EXPECT_EQ(stored().get(core::keys::PlayerCar), 0) << "and keeps the car chosen";
  // The buttons count from 0 and the levels from 1, so at(0) must store level 1.
  press(manager().levelSelection.at(0));
  runGameSeconds(3.1);
  EXPECT_TRUE(levelStandInLoaded());
  EXPECT_EQ(stored().get(core::keys::Level), 1);
}

// The loader's controls come with the loading panel only over the level
// selection: at the menu's start no level is chosen, and a load would open a
// level scene with nothing to build.
TEST_F(MenuSceneTest, TheLoadingPanelOffersTheLoaderOnlyWhenItComesInOverTheLevelSelection) {
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  engine::Object& loadingPanel = animator().loadingPanel->object();
  engine::Object* loader = loadingPanel.findChild("Loader");
  ASSERT_NE(loader, nullptr);
  // Brought in directly over the main menu, where no level has been chosen yet.
  animator().LoadingAnimator(presentation::kIn);
  EXPECT_TRUE(loadingPanel.activeSelf());
  EXPECT_FALSE(loader->activeSelf()) << "a start's loading screen: no LOAD to press";
  animator().LoadingAnimator(presentation::kOut);
  // The panel has to be fully away before the second half, so that the level press brings it in
  // anew and the loader is decided again.
  ASSERT_TRUE(untilGone(animator().loadingPanel));

  press(scene.panels.play);
  ASSERT_TRUE(untilAtRest(animator().garagePanel));
  press(scene.selectButton);
  ASSERT_TRUE(untilAtRest(animator().levelPanel));
  // Both checks follow without a frame between, so the panel and its loader must appear in the
  // press itself.
  press(manager().levelSelection.at(0));
  EXPECT_TRUE(loadingPanel.activeSelf());
  EXPECT_TRUE(loader->activeSelf()) << "a level chosen: the loader is offered";
}

// The menu's own start starts the networks before its controller starts up,
// so a first start with an Osprey video ready offers it 20 s later.
TEST_F(MenuSceneTest, AFirstStartWithAnOspreyVideoReadyOffersItAfterTwentySeconds) {
  // The video has to be ready before startMenu(), since the networks start in the menu's first
  // frame.
  gameHost.scriptedAds().set("osprey.rewarded", services::ScriptedState::Ready);
  startMenu();
  EXPECT_TRUE(world.service<platform::OspreyAds>().initialized()) << "started in the first frame";
  // 19.8 seconds and then 0.4 more put one check on each side of the 20 second mark, so an offer
  // that came early would fail too.
  runGameSeconds(19.8);
  EXPECT_FALSE(shown(animator().AmazingCashPanel));
  runGameSeconds(0.4);
  EXPECT_TRUE(shown(animator().AmazingCashPanel));
}

// Long enough for a panel gone out to be put away (its transition waits 2 s):
// a panel brought back in before that is put away under the player's eyes.
constexpr double kSettle = 2.5;

// Each panel's own way out, from the state that brings it up.
struct BackCase {
  // Becomes part of the test's name, so it may hold letters, digits and underscores but no spaces.
  const char* name;
  std::vector<const char*> opening;  // button paths pressed in turn, each once the last panel is at rest
  const char* back;                  // the button that backs out
  // Listed in the order of allPanels(), with which the result is compared element by element.
  std::vector<std::string> after;    // the panels up once it has gone
};
// Most panels lead back to the one that opened them. KEEP on the withdrawal question is different:
// it was reached through the settings card but returns to the main menu.
const BackCase kBacks[] = {
    {"GarageBackToMain", {"Canvas/MainPanel/Play"}, "Canvas/GaragePanel/Back", {"PermanentPanel", "MainPanel"}},
    {"LevelsBackToGarage",
     {"Canvas/MainPanel/Play", "Canvas/GaragePanel/NextPanel/Select"},
     "Canvas/LevelPanel/Back",
     {"PermanentPanel", "GaragePanel"}},
    {"SettingsClose", {"Canvas/MainPanel/Settings"}, "Canvas/SettingsPanel/Close", {"PermanentPanel", "MainPanel"}},
    {"GiftsClose", {"Canvas/MainPanel/Gifts"}, "Canvas/GiftPanel/Close", {"PermanentPanel", "MainPanel"}},
    {"CreditsClose", {"Canvas/MainPanel/Credits"}, "Canvas/CreditsPanel/Close", {"PermanentPanel", "MainPanel"}},
    {"QuitStays", {"Canvas/MainPanel/Quit"}, "Canvas/QuitPanel/No", {"PermanentPanel", "MainPanel"}},
    {"WithdrawalKept",
     {"Canvas/MainPanel/Settings", "Canvas/SettingsPanel/Privacy/Withdraw"},
     "Canvas/WithdrawConsentPanel/Keep",
     {"PermanentPanel", "MainPanel"}},
};

class MenuBack : public MenuSceneTest, public testing::WithParamInterface<BackCase> {};

TEST_P(MenuBack, ThePanelsWayOutReturnsWhereItShould) {
  const BackCase& c = GetParam();
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  for (const char* path : c.opening) {
    // The paths are looked up as each turn comes. Waiting kSettle after the press lets the panel
    // that left be put away before the next one moves.
    press(button(path));
    runGameSeconds(kSettle);
  }
  press(button(c.back));
  runGameSeconds(kSettle);
  EXPECT_EQ(panelsUp(), c.after);
  // Backing out must not leave the game, which matters above all for the case that answers No on
  // the quit question.
  EXPECT_FALSE(world.quitRequested());
}
INSTANTIATE_TEST_SUITE_P(EveryPanel, MenuBack, testing::ValuesIn(kBacks),
                         [](const testing::TestParamInfo<BackCase>& i) { return std::string(i.param.name); });

TEST_F(MenuSceneTest, TheNoticesCloseWithTheirOwnButtons) {
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  // Each pair holds a call written as text and the button that closes what it opens. The compiler
  // does not check these texts, so they must follow any renaming of the animator's operations.
  for (const auto& [open, ok] : {std::pair{"UIAnimator.OutOfCashAnimator(in)", "Canvas/OutOfCashPanel/Ok"},
                                 std::pair{"UIAnimator.AmazingCash(in)", "Canvas/AmazingCashPanel/Close"}}) {
    SCOPED_TRACE(open);
    engine::OperationCall::parse(open).callOn(animator());
    runGameSeconds(kSettle);
    press(button(ok));
    runGameSeconds(kSettle);
    // The main menu stays up beneath a notice, so closing it leaves the same two panels; this also
    // readies the scene for the next pair.
    EXPECT_EQ(panelsUp(), (std::vector<std::string>{"PermanentPanel", "MainPanel"}));
  }
}

TEST_F(MenuSceneTest, EscapeBacksOutOnePanelAtATimeAndAsksBeforeQuitting) {
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  press(scene.panels.play);
  ASSERT_TRUE(untilAtRest(animator().garagePanel));
  press(scene.selectButton);
  ASSERT_TRUE(untilAtRest(animator().levelPanel));
  // The garage has gone out but is not yet put away. The first Escape brings it back, so its old
  // departure has to be over first.
  runGameSeconds(kSettle);
  // What is up after each Escape, starting from the levels: back to the garage, back to the main
  // menu, the quit question over the main menu, then the question taken away again.
  const std::vector<std::vector<std::string>> steps = {
      {"PermanentPanel", "GaragePanel"},
      {"PermanentPanel", "MainPanel"},
      {"PermanentPanel", "MainPanel", "QuitPanel"},
      {"PermanentPanel", "MainPanel"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("Escape " + std::to_string(i + 1));
    escape();
    runGameSeconds(kSettle);
    EXPECT_EQ(panelsUp(), steps[i]);
  }
  EXPECT_FALSE(world.quitRequested()) << "Escape only asks; QUIT on the question leaves";
  // The fourth Escape closed the question, so a fifth is needed to bring Yes back on screen.
  escape();
  runGameSeconds(kSettle);
  press(button("Canvas/QuitPanel/Yes"));
  EXPECT_TRUE(world.quitRequested());
}

TEST_F(MenuSceneTest, EscapeOnTheWithdrawalQuestionKeepsConsent) {
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  press(button("Canvas/MainPanel/Settings"));
  runGameSeconds(kSettle);
  press(button("Canvas/SettingsPanel/Privacy/Withdraw"));
  runGameSeconds(kSettle);
  // The question takes the place of the settings card while the main menu stays up underneath.
  ASSERT_EQ(panelsUp(), (std::vector<std::string>{"PermanentPanel", "MainPanel", "WithdrawConsentPanel"}));
  escape();
  runGameSeconds(kSettle);
  EXPECT_EQ(panelsUp(), (std::vector<std::string>{"PermanentPanel", "MainPanel"}));
  // Escape answers as Keep does: consent is still stored as 1.
  EXPECT_EQ(stored().get(core::keys::Privacy), 1);
}

TEST_F(MenuSceneTest, EscapeWhileAPanelMovesDoesNothing) {
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  press(scene.panels.play);
  // One frame is enough to start the garage's move and too few to finish it, so the Escape falls
  // in the middle.
  step();
  escape();
  ASSERT_TRUE(untilAtRest(animator().garagePanel));
  // Had the Escape been taken or saved for later, the main menu would be up here instead.
  EXPECT_EQ(panelsUp(), (std::vector<std::string>{"PermanentPanel", "GaragePanel"}));
}

TEST_F(MenuSceneTest, TheGarageNamesTheCarOnShowAsThePlayerBrowses) {
  startMenu();
  // A reference to the live text and not a copy, so each comparison below reads what the label
  // shows by then.
  const auto& name = world.findByPath("Canvas/GaragePanel/CarName")->getComponent<engine::ui::Text>()->text;
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  press(scene.panels.play);
  ASSERT_TRUE(untilAtRest(animator().garagePanel));
  EXPECT_EQ(name, scenes::fleetCars()[0].name);
  press(scene.nextCarButton);
  step();
  EXPECT_EQ(name, scenes::fleetCars()[1].name);
  // From car 1 the first press goes to car 0 and the second goes round to car 7, the last of the
  // eight.
  press(scene.backCarButton);
  press(scene.backCarButton);
  step();
  EXPECT_EQ(name, scenes::fleetCars()[7].name) << "back from the first wraps to the last";
}

TEST_F(MenuSceneTest, LockedLevelsShowTheirLockAndWhatOpensTheNext) {
  // Four levels passed leave level 5 open as the next to play, so buttons 1 to 5 work and 6
  // onwards are locked.
  stored().set(core::keys::LevelPassed, 4);
  startMenu();
  step();
  for (int n = 1; n <= core::kLevelCount; ++n) {
    SCOPED_TRACE(n);
    const Button& b = *manager().levelSelection.at(static_cast<std::size_t>(n - 1)).get();
    EXPECT_EQ(b.interactable, n <= 5);
    EXPECT_EQ(b.object().findChild("Lock")->activeSelf(), n > 5);
  }
  // The hint speaks of the first locked level, 6, and of the one before it, which has to be
  // passed.
  EXPECT_EQ(scene.panels.levelHint->text, "Pass level 5 to open level 6");
}

// Locked, open and passed differ in shape, not in colour alone: a padlock,
// nothing, a tick.
TEST_F(MenuSceneTest, PassedLevelsCarryATickAndLockedOnesALock) {
  // One level beyond those passed is open: 0 passed opens 1, and 44 opens 45. With all 45 passed
  // there is no further level, so the last open one stays 45.
  const struct {
    int passed;
    int lastOpen;
  } cases[] = {{0, 1}, {4, 5}, {44, 45}, {45, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.passed);
    stored().set(core::keys::LevelPassed, c.passed);
    // The first case starts the menu and the others build its scene again, so each new count is
    // stored before the buttons that show it are made.
    if (world.sceneCount() == 0)
      startMenu();
    else
      world.loadSceneNow(0);
    step();
    for (int n = 1; n <= core::kLevelCount; ++n) {
      SCOPED_TRACE(n);
      const Button& b = *manager().levelSelection.at(static_cast<std::size_t>(n - 1)).get();
      // With 4 passed, levels 1 to 4 have the tick, 5 has neither mark and 6 onwards have the
      // lock.
      EXPECT_EQ(b.object().findChild("Lock")->activeSelf(), n > c.lastOpen);
      EXPECT_EQ(b.object().findChild("Passed")->activeSelf(), n <= c.passed);
    }
  }
}

// From the main menu's GIFTS, each gift pays once; a menu built anew (back
// from a level) still offers neither.
TEST_F(MenuSceneTest, TheGiftPanelsButtonsPayOnceAndStayTakenWhenTheMenuIsBuiltAgain) {
  stored().set(core::keys::Currency, 100);
  startMenu();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  press(button("Canvas/MainPanel/Gifts"));
  ASSERT_TRUE(untilAtRest(animator().giftPanel));
  const ButtonRef rate = button("Canvas/GiftPanel/Rate"), sub = button("Canvas/GiftPanel/Sub");
  press(rate);
  // The button's new state and label are read after a frame, not straight after the press.
  step();
  EXPECT_FALSE(rate->interactable);
  EXPECT_EQ(rate->object().findChild("Label")->getComponent<engine::ui::Text>()->text, "RATED  THANK YOU");
  press(sub);
  // The two gifts together add 2000 to the starting 100.
  EXPECT_EQ(stored().get(core::keys::Currency), 2100);
  EXPECT_EQ(eventFrames("open=https://curbside.example/rate").size(), 1u);
  EXPECT_EQ(eventFrames("open=https://curbside.example/subscribe").size(), 1u);
  press(button("Canvas/GiftPanel/Close"));
  // The panel must be away before the menu is built again, so that the second visit starts from a
  // closed one.
  ASSERT_TRUE(untilGone(animator().giftPanel));

  world.loadScene(0);
  step();
  ASSERT_TRUE(untilAtRest(animator().mainPanel));
  press(button("Canvas/MainPanel/Gifts"));
  ASSERT_TRUE(untilAtRest(animator().giftPanel));
  // Looked up by path again, because rate and sub refer to the buttons of the menu before the
  // reload.
  EXPECT_FALSE(button("Canvas/GiftPanel/Rate")->interactable);
  EXPECT_FALSE(button("Canvas/GiftPanel/Sub")->interactable);
  // The cash is unchanged too: building the menu again pays neither gift a second time.
  EXPECT_EQ(stored().get(core::keys::Currency), 2100);
}

}  // namespace
