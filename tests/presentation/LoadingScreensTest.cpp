// The loading screens: the scene loader's texts against a scene built in
// steps, its hold at 0.9 and what lets it go on; the two Loading texts'
// states and timing; the filling bar. Built with the game's loading panel
// content on the menu interface's shell.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "presentation/LoadingText.h"
#include "presentation/Loading_Bar_Animation.h"
#include "presentation/SceneDealer.h"
#include "presentation/TextAnimator.h"
#include "presentation/UIAnimator.h"
#include "scenes/MenuInterface.h"
#include "scenes/MenuLoading.h"
#include "support/UiFixture.h"

namespace {

using presentation::generalNumber;
using testing::Each;
using testing::ElementsAre;

constexpr const char* kContinue = "Press the space bar to continue";

// "Game": four steps, one object each.
std::vector<engine::SceneStep> fourSteps() {
  std::vector<engine::SceneStep> steps;
  for (int i = 0; i < 4; ++i)
    steps.emplace_back([i](engine::World& w) { w.createObject("GamePart" + std::to_string(i)); });
  return steps;
}

// The menu's interface with the loading panel shown and filled, and "Game" as given.
class LoaderOf : public ui_testing::UiFixture {
 protected:
  void open(engine::ScenePlan game) {
    world.addScene("Menu", [this](engine::World& w) {
      const scenes::MenuInterface menu = scenes::buildMenuInterface(w);
      engine::Object& panel = menu.animator->loadingPanel->object();
      panel.setActive(true);
      content = scenes::buildLoadingPanelContent(panel);
    });
    world.addSteppedScene("Game", std::move(game));
    world.loadSceneNow(0);
    frame();  // start-up: the load button is wired
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::string text() const { return content.progressText ? content.progressText->text : "(gone)"; }
  // The loader's text after each of `n` frames.
  std::vector<std::string> textsOver(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      frame();
      out.push_back(text());
    }
    return out;
  }

  scenes::LoadingPanelContent content;
};

class Loader : public LoaderOf {
 protected:
  Loader() { open(fourSteps); }
};

TEST_F(Loader, AClickShowsTheRisingPercentageThenAsksToContinueAndHoldsAtNineTenths) {
  content.loadButton->press();
  // Pressed between frames, its one-frame wait ends in the next frame, which starts the load.
  EXPECT_THAT(textsOver(8), ElementsAre("Loading progress: 0%", "Loading progress: 22.5%", "Loading progress: 45%",
                                        "Loading progress: 67.5%", kContinue, kContinue, kContinue, kContinue));
  EXPECT_THAT(logTexts(engine::LogLevel::Info), testing::Contains("Pro :0"));
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_THAT(textsOver(60), Each(kContinue));
  EXPECT_EQ(world.find("GamePart0"), nullptr);
}

TEST_F(Loader, ActuallyLoadSceneLetsTheLoadedSceneTakeOverInTheNextFrame) {
  content.loadButton->press();
  textsOver(8);
  content.dealer->ActuallyLoadScene();
  EXPECT_TRUE(content.dealer->sceneloaded);
  frame();
  EXPECT_EQ(world.activeSceneName(), "Game");
  EXPECT_NE(world.find("GamePart3"), nullptr);
  EXPECT_EQ(world.find("LoadingPanel"), nullptr);  // the menu went with its loader
}

TEST_F(Loader, CalledBeforeNineTenthsTheLoaderGoesOnWithoutWaitingForThePlayer) {
  content.loadButton->press();
  frame();
  content.dealer->ActuallyLoadScene();
  EXPECT_THAT(textsOver(3), ElementsAre("Loading progress: 22.5%", "Loading progress: 45%", "Loading progress: 67.5%"));
  frame();  // 0.9: the continue text, sceneloaded found true at once, allowed: it takes over at the frame's end
  EXPECT_EQ(world.activeSceneName(), "Game");
  EXPECT_EQ(eventFrames("scene=1"), std::vector<std::int64_t>{world.time().frame});
}

// The panel's ways to continue: the space bar, or the continue button itself.
TEST_F(Loader, TheSpaceBarAndTheContinueButtonEachLetTheSceneTakeOver) {
  for (const bool bySpace : {true, false}) {
    SCOPED_TRACE(bySpace ? "space bar" : "continue button");
    world.loadScene("Menu");
    frames(2);
    content.loadButton->press();
    textsOver(8);
    ASSERT_EQ(text(), kContinue);
    if (bySpace)
      frame([](engine::InputState& in) { in.keyDown(engine::Key::Space); });
    else
      content.continueButton->press();
    frames(2);
    EXPECT_EQ(world.activeSceneName(), "Game");
  }
}

TEST_F(Loader, OtherKeysDoNotContinue) {
  content.loadButton->press();
  textsOver(8);
  frame([](engine::InputState& in) { in.keyDown(engine::Key::Enter); });
  frames(2);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_FALSE(content.dealer->sceneloaded);
}

TEST_F(Loader, EachClickStartsItsOwnLoadAndTheSceneTakesOverOnce) {
  content.loadButton->press();
  frame();
  content.loadButton->press();
  EXPECT_EQ(world.backgroundLoadCount(), 1u);  // the second starts after its frame's wait
  frame();
  EXPECT_EQ(world.backgroundLoadCount(), 2u);
  textsOver(8);
  content.dealer->ActuallyLoadScene();
  frames(2);
  EXPECT_EQ(world.activeSceneName(), "Game");
  EXPECT_EQ(eventFrames("scene=1").size(), 1u);
  EXPECT_EQ(world.objects().size(), 4u);  // one set of the scene's objects
}

TEST_F(LoaderOf, ALoadThatFailsStopsTheLoaderOnItsLastTextAndTheMenuGoesOn) {
  open([] {
    return std::vector<engine::SceneStep>{[](engine::World&) { throw std::runtime_error("no level files"); }};
  });
  content.loadButton->press();
  frames(10);
  EXPECT_EQ(text(), "Loading progress: 0%");
  EXPECT_THAT(logTexts(engine::LogLevel::Error),
              ElementsAre(AllOf(testing::HasSubstr("'Game'"), testing::HasSubstr("no level files"))));
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_EQ(world.routineCount(content.dealer->object().id()), 0u);  // the loader's routine ended
}

// C#'s general format of a float, as the loader prints its percentage.
TEST(GeneralNumber, PrintsSevenSignificantDigitsAtMostWithoutTrailingZeros) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0, "0"},
               {45, "45"},
               {45.5f, "45.5"},
               {90, "90"},
               {0.9f * 100, "90"},
               {0.225f * 100, "22.5"},
               {100.0f / 3, "33.33333"},
               {0.3f, "0.3"}};
  for (const auto& c : cases) EXPECT_EQ(generalNumber(c.value), c.text) << c.value;
}

// The frames at which a text changed, and what it changed to, over `frames` frames.
struct TextChanges {
  std::vector<std::int64_t> frames;
  std::vector<std::string> texts;
};

class LoadingTexts : public testing_support::WorldFixture {
 protected:
  engine::ui::Text& textObject(const char* name) {
    engine::Object& o = world.createObject(name);
    return o.addComponent<engine::ui::Text>();
  }
  TextChanges watch(const engine::ui::Text& t, int frames) {
    TextChanges out;
    std::string last = t.text;
    for (int i = 0; i < frames; ++i) {
      step();
      if (t.text != last) {
        last = t.text;
        out.frames.push_back(world.time().frame);
        out.texts.push_back(last);
      }
    }
    return out;
  }
  static std::vector<std::int64_t> gaps(const std::vector<std::int64_t>& frames) {
    std::vector<std::int64_t> out;
    for (std::size_t i = 1; i < frames.size(); ++i) out.push_back(frames[i] - frames[i - 1]);
    return out;
  }
};

TEST_F(LoadingTexts, TextAnimatorCyclesThroughFiveStatesAQuarterSecondOfGameTimeEach) {
  const struct {
    float timeScale;
    std::int64_t framesPerState;
  } cases[] = {{1.0f, 15}, {0.5f, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    world.setTimeScale(c.timeScale);
    engine::ui::Text& t = textObject("Loading");
    t.text = "before";
    t.object().addComponent<presentation::TextAnimator>().loadingText = t.refAs(&t);
    const TextChanges seen = watch(t, static_cast<int>(c.framesPerState) * 11);
    ASSERT_GE(seen.texts.size(), 11u);
    EXPECT_THAT(std::vector<std::string>(seen.texts.begin(), seen.texts.begin() + 11),
                ElementsAre("Loading", "Loading.", "Loading..", "Loading...", "Loading....", "Loading", "Loading.",
                            "Loading..", "Loading...", "Loading....", "Loading"));
    EXPECT_THAT(gaps(seen.frames), Each(c.framesPerState));
    t.object().destroy();
    step();
  }
}

TEST_F(LoadingTexts, LoadingTextTakesItsOwnObjectsTextShowsFourStatesOnceAndStopsOnThreeDots) {
  engine::ui::Text& t = textObject("Loading");
  auto& once = t.object().addComponent<presentation::LoadingText>();
  EXPECT_FALSE(once.loadingText);
  const TextChanges seen = watch(t, 120);
  EXPECT_EQ(once.loadingText.get(), &t);
  EXPECT_THAT(seen.texts, ElementsAre("Loading", "Loading.", "Loading..", "Loading..."));
  EXPECT_THAT(gaps(seen.frames), Each(15));
  EXPECT_EQ(t.text, "Loading...");
}

TEST_F(LoadingTexts, LoadingTextWithoutATextOnItsObjectSaysSo) {
  world.createObject("Bare").addComponent<presentation::LoadingText>();
  step();
  EXPECT_THAT(logTexts(engine::LogLevel::Error), ElementsAre(testing::HasSubstr("'Bare' has no text")));
}

class LoadingBar : public testing_support::WorldFixture {};

TEST_F(LoadingBar, FillsAtItsSpeedInGameTimeAndStaysFull) {
  const struct {
    float fillSpeed, timeScale;
    int frames;
    float fill;
  } cases[] = {
      {0.5f, 1, 60, 0.5f},  // 1 s: half
      {0.5f, 1, 120, 1},    // 2 s: full
      {0.5f, 1, 600, 1},    // and it stays full
      {0.5f, 0.5f, 120, 0.5f}, {2, 1, 15, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fillSpeed << " at scale " << c.timeScale << " for " << c.frames);
    world.setTimeScale(c.timeScale);
    engine::Object& o = world.createObject("Bar");
    auto& image = o.addComponent<engine::ui::Image>();
    image.setFillAmount(0);
    auto& bar = o.addComponent<presentation::Loading_Bar_Animation>();
    bar._bar = image.refAs(&image);
    bar.Fill_Speed = c.fillSpeed;
    step(c.frames);  // the first frame starts it up and fills it too
    EXPECT_NEAR(image.fillAmount(), c.fill, 1e-4f);
    o.destroy();
    step();
  }
}

}  // namespace
