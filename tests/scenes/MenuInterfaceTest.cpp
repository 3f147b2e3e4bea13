// The menu's panel shells: one inactive panel per animator field, each coming
// in through its animator operation to rest on screen and going out again;
// the test scene holding them under its title and meter; shells put only on
// a root canvas.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ClassInfo.h"
#include "engine/Object.h"
#include "engine/OperationCall.h"
#include "presentation/UIAnimator.h"
#include "scenes/MenuInterface.h"
#include "scenes/TestScene.h"
#include "support/UiFixture.h"

namespace {

using namespace ui_testing;
using engine::Object;
using presentation::UIAnimator;

// One row of the table the tests share. The pointer to member lets a single test body read a
// different animator field per row, through animator.get()->*c.field, and the operation is kept as
// text because the test calls it by name.
struct ShellCase {
  const char* name;  // the object under the canvas
  UIAnimator::Panel UIAnimator::*field;
  const char* operation;
};
// The three names of a row do not follow from one another (SettingsPanel sits in setingsPanel,
// AmazingCashPanel comes in through AmazingCash), so each is written out. A panel is covered by
// the shell tests only once it has a row here. The first name also becomes part of a test name, so
// it must be unique and hold only letters, digits or underscores.
const ShellCase kShells[] = {
    {"LoadingPanel", &UIAnimator::loadingPanel, "LoadingAnimator"},
    {"PrivacyPanel", &UIAnimator::privacyPanel, "PrivacyAnimator"},
    {"WithdrawConsentPanel", &UIAnimator::withdrawConsentPanel, "ConsentAnimator"},
    {"OutOfCashPanel", &UIAnimator::outOfCashPanel, "OutOfCashAnimator"},
    {"AmazingCashPanel", &UIAnimator::AmazingCashPanel, "AmazingCash"},
    {"MainPanel", &UIAnimator::mainPanel, "MainAnimator"},
    {"CreditsPanel", &UIAnimator::creditsPanel, "InfoAnimator"},
    {"PermanentPanel", &UIAnimator::permanentPanel, "PerAnimator"},
    {"GaragePanel", &UIAnimator::garagePanel, "GarageAnimator"},
    {"CarPurchasePanel", &UIAnimator::carPurchasePanel, "CarPurchase"},
    {"LevelPanel", &UIAnimator::levelPanel, "LevelAnimator"},
    {"SettingsPanel", &UIAnimator::setingsPanel, "SettingsAnimator"},
    {"GiftPanel", &UIAnimator::giftPanel, "GiftAnimator"},
};
// GoogleTest finds this through the namespace of ShellCase, so it must stay beside the struct.
// Without it a failing case would print the raw bytes of its pointers.
void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.name; }

class MenuUi : public UiFixture {
 protected:
  // The window size is set before the build and the first frame, so nothing is laid out for
  // another size first.
  void buildAt(glm::vec2 window) {
    input.windowSize = window;
    build([this](engine::World& w) { menu = scenes::buildMenuInterface(w); });
    frame();
  }
  // Counts game time rather than frames, so the wait does not depend on the step length. The small
  // tolerance absorbs rounding in the summed steps, which could otherwise cost one extra frame.
  void runGameSeconds(double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until - 1e-9) frame();
  }
  // Filled by buildAt only; the tests that call build themselves leave it empty and must look
  // their objects up in the world.
  scenes::MenuInterface menu;
};

TEST_F(MenuUi, EveryAnimatorPanelIsAnInactiveTitledShellOnTheCanvas) {
  buildAt({1920, 1080});
  Object* canvas = menu.canvas.get();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->name(), "Canvas");
  EXPECT_NE(canvas->getComponent<ui::Canvas>(), nullptr);
  ASSERT_EQ(canvas->getComponent<UIAnimator>(), menu.animator.get());
  EXPECT_EQ(UIAnimator::Instance.get(), menu.animator.get());
  for (const ShellCase& c : kShells) {
    SCOPED_TRACE(c.name);
    const UIAnimator::Panel& panel = menu.animator.get()->*c.field;
    ASSERT_TRUE(panel);
    EXPECT_EQ(world.findByPath(std::string("Canvas/") + c.name), &panel->object());
    EXPECT_EQ(panel->object().parent(), canvas);
    EXPECT_FALSE(panel->object().activeSelf());
    const Object* title = panel->object().findChild("Ribbon/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->getComponent<ui::Text>()->text.empty());
    EXPECT_NE(panel->object().findChild("Card")->getComponent<ui::Image>()->sprite, nullptr) << "a rounded card";
  }
  Object* next = menu.animator->nextPanel.get();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(world.findByPath("Canvas/GaragePanel/NextPanel"), next) << "it slides away with the garage";
  EXPECT_EQ(next->getComponent<ui::PanelMotion>(), nullptr) << "the garage shows and hides it without motion";
  EXPECT_FALSE(next->activeSelf());
}

class MenuShells : public MenuUi, public testing::WithParamInterface<std::tuple<ShellCase, glm::vec2>> {};

TEST_P(MenuShells, ComesInThroughItsOperationRestsOnScreenAndGoesOut) {
  const auto& [c, window] = GetParam();
  buildAt(window);
  ui::PanelMotion& panel = *(menu.animator.get()->*c.field).get();
  auto call = [&](const char* direction) {
    // Goes through the parsed text form, for example "UIAnimator.GarageAnimator(in)", so the
    // operation's name and its argument are tested along with the motion.
    engine::OperationCall::parse(std::string("UIAnimator.") + c.operation + "(" + direction + ")")
        .callOn(*menu.animator.get());
  };
  call("in");
  EXPECT_TRUE(panel.object().activeSelf());
  bool moved = false;
  ASSERT_TRUE(runUntil(
      [&] {
        const auto* rect = panel.object().getComponent<ui::Rect>();
        const auto* group = panel.object().getComponent<ui::OpacityGroup>();
        // Sampled only while the panel plays in, and kept once seen: one frame with an offset, a
        // scale other than 1 or an alpha below 1 is enough. A panel that jumped straight to rest
        // would leave it false.
        if (panel.state() == ui::PanelMotion::State::PlayingIn)
          moved =
              moved || rect->offset != glm::vec2(0, 0) || rect->scale != glm::vec2(1, 1) || (group && group->alpha < 1);
        return panel.state() == ui::PanelMotion::State::AtRest;
      },
      180));
  EXPECT_TRUE(moved) << "it slides, scales or fades in";
  frame();

  // The whole shell, its shadow and its ribbon included, is inside the window.
  glm::vec2 lo{1e9f}, hi{-1e9f};
  for (const char* piece : {"Shadow", "Card", "Ribbon"}) {
    glm::vec2 corners[4];
    panel.object().findChild(piece)->getComponent<ui::Rect>()->worldCorners(corners);
    for (const glm::vec2& p : corners) {
      // The bounds start inverted, at 1e9 and -1e9, so the first corner replaces both. After the
      // three pieces they enclose all twelve corners.
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  EXPECT_GE(lo.x, 0);
  EXPECT_GE(lo.y, 0);
  EXPECT_LE(hi.x, window.x);
  EXPECT_LE(hi.y, window.y);

  // Its title fits its ribbon.
  const Object& title = *panel.object().findChild("Ribbon/Title");
  const auto& text = *title.getComponent<ui::Text>();
  const glm::vec2 box = title.getComponent<ui::Rect>()->layoutSize();
  const float scale = menu.canvas->getComponent<ui::Canvas>()->scale();
  // The atlas is asked for at the size in window pixels, while the box is in canvas units. The
  // factor passed to layoutText below brings the glyphs back: a 40 unit font at scale 1.5 asks for
  // 60 pixels, and 40/60 undoes the enlargement.
  const ui::FontAtlas* atlas = system.fonts().atlas(text.font(), static_cast<int>(std::lround(text.fontSize * scale)));
  ASSERT_NE(atlas, nullptr);
  std::vector<ui::GlyphQuad> quads;
  std::vector<ui::TextLine> lines;
  EXPECT_EQ(ui::layoutText(*atlas, text.fontSize / static_cast<float>(atlas->pixelSize()), text.text, text.style(), box,
                           quads, lines),
            1);
  for (const ui::GlyphQuad& q : quads) {
    EXPECT_GE(q.min.x, 0) << text.text;
    EXPECT_LE(q.max.x, box.x) << text.text;
  }

  call("out");
  // The way out is held to a time, not to a state: within 2.05 game seconds the panel must have
  // switched its object off.
  runGameSeconds(2.05);
  EXPECT_FALSE(panel.object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(EveryShell, MenuShells,
                         testing::Combine(testing::ValuesIn(kShells),
                                          testing::Values(glm::vec2(1920, 1080), glm::vec2(2520, 1080))),
                         [](const auto& caseInfo) {
                           // Gives names such as "GaragePanel_2520". The width alone tells the
                           // windows apart, so another window of the same width would need its
                           // height in the name too.
                           return std::string(std::get<0>(caseInfo.param).name) + "_" +
                                  std::to_string(static_cast<int>(std::get<1>(caseInfo.param).x));
                         });

TEST_F(MenuUi, TheTestSceneHoldsTheShellsOverItsTitleAndMeter) {
  build(scenes::buildTestScene);
  Object* canvas = world.findByPath("Canvas");
  ASSERT_NE(canvas, nullptr);
  ASSERT_NE(canvas->getComponent<UIAnimator>(), nullptr);
  const auto& children = canvas->children();
  const auto at = [&](const char* name) {
    // The position among the siblings stands for the drawing order: a later child is drawn over an
    // earlier one.
    return std::find(children.begin(), children.end(), canvas->findChild(name)) - children.begin();
  };
  for (const ShellCase& c : kShells) {
    SCOPED_TRACE(c.name);
    // Must come before the order checks: a name that is not found gives the number of children as
    // its position, which would pass as drawn over everything.
    ASSERT_NE(canvas->findChild(c.name), nullptr);
    EXPECT_FALSE(canvas->findChild(c.name)->activeSelf());
    EXPECT_GT(at(c.name), at("Title")) << "drawn over the scene's title";
    EXPECT_GT(at(c.name), at("MeterBack"));
  }
}

// The questions and notices come up over the cards they answer for, the
// main menu's card among them, so nothing of those hides their buttons.
TEST_F(MenuUi, TheQuestionsAndNoticesAreDrawnOverTheCards) {
  buildAt({1920, 1080});
  Object& canvas = *menu.canvas.get();
  const auto& children = canvas.children();
  const auto at = [&](const char* name) {
    return std::find(children.begin(), children.end(), canvas.findChild(name)) - children.begin();
  };
  // CashOfferPanel and QuitPanel have no row in kShells, so their place in the order is checked
  // here.
  for (const char* over : {"OutOfCashPanel", "AmazingCashPanel", "WithdrawConsentPanel", "CashOfferPanel", "QuitPanel"})
    for (const char* under : {"MainPanel", "SettingsPanel", "GaragePanel", "LevelPanel", "GiftPanel"}) {
      SCOPED_TRACE(std::string(over) + " over " + under);
      EXPECT_GT(at(over), at(under));
    }
}

TEST_F(MenuUi, ShellsGoOnlyOnARootCanvas) {
  Object* notCanvas = nullptr;
  Object* nested = nullptr;
  // Two wrong homes: a root object without a canvas, and a canvas that is itself inside another
  // canvas.
  build([&](engine::World& w) {
    notCanvas = &w.createObject("Menu");
    Object& root = w.createObject("Canvas");
    root.addComponent<ui::Canvas>();
    nested = &w.createObject("Inner", &root);
    nested->addComponent<ui::Canvas>();
  });
  for (Object* o : {notCanvas, nested}) {
    try {
      scenes::buildMenuInterface(*o);
      // Records the failure without leaving the test, so the second object is still tried when the
      // first is wrongly accepted.
      ADD_FAILURE() << "no error for " << o->path();
    } catch (const engine::ProgrammerError& e) {
      // The error must name the object refused, "Canvas/Inner" for the nested one.
      EXPECT_THAT(e.what(), testing::HasSubstr(o->path()));
    }
  }
}

}  // namespace
