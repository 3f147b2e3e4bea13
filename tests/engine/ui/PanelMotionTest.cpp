// Panels moving in and out: the poses they end in, pausing, deactivation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/World.h"
#include "support/UiFixture.h"

namespace {

using namespace ui_testing;
using engine::Object;
using engine::World;
using Direction = ui::PanelMotion::Direction;
using State = ui::PanelMotion::State;

// The pointers stay null until buildPanel has run, so a test must call it before settle,
// buttonTopLeft or any use of motion. The onFinished callback appends to `finished`, which
// therefore holds the directions in the order the motions completed.
class PanelMotionTest : public UiFixture {
 protected:
  // A full-canvas panel with a button on it, sliding in from the left and
  // out to the right in half a second; built inactive unless `active`.
  void buildPanel(bool active, ui::Motion inMotion = slide(ui::Edge::Left),
                  ui::Motion outMotion = slide(ui::Edge::Right)) {
    // The flag and both motions are captured by copy, so the scene builder does not lean on this
    // call's parameters still being alive when it runs.
    build([&, active, inMotion, outMotion](World& w) {
      Object& root = canvas(w);
      panel = &w.createObject("Panel", &root);
      rect = &panel->addComponent<ui::Rect>().stretch();
      motion = &panel->addComponent<ui::PanelMotion>();
      motion->in = inMotion;
      motion->out = outMotion;
      motion->onFinished([this](Direction d) { finished.push_back(d); });
      button = element(w, *panel, "Ok", {100, 100}, {200, 100}).getComponent<ui::Rect>();
      panel->setActive(active);
    });
  }
  // EaseOutBack runs past its target before settling, so a slide's offset may overshoot on the
  // way. Tests using it check end poses or loose bounds, not exact positions in between.
  static ui::Motion slide(ui::Edge edge) {
    ui::Motion m;
    m.kind = ui::MotionKind::Slide;
    m.edge = edge;
    m.duration = 0.5f;
    m.easing = ui::Easing::EaseOutBack;
    return m;
  }
  // Runs frames until the panel stops, at most `frames`.
  bool settle(int frames = 40) {
    // Half a second is 30 frames at sixty a second, the rate at which 15 frames make a quarter
    // second further down, so the default of 40 leaves ten spare.
    return runUntil([&] { return !motion->isPlaying(); }, frames);
  }
  // worldCorners gives window positions with the panel's motion applied, the top left corner
  // first, so this shows where a child really lands and not just what the panel's own offset says.
  glm::vec2 buttonTopLeft() const {
    glm::vec2 k[4];
    button->worldCorners(k);
    return k[0];
  }

  Object* panel = nullptr;
  ui::Rect* rect = nullptr;
  ui::Rect* button = nullptr;
  ui::PanelMotion* motion = nullptr;
  std::vector<Direction> finished;
};

TEST_F(PanelMotionTest, InEndsAtRestAndOutEndsAndStaysAtTheOutPose) {
  // At 0.0001 the 40 frames of settle add up to less than a ten-thousandth of a second of scaled
  // time, so a motion run on scaled time could not end within them.
  for (float timeScale : {1.0f, 0.0001f}) {
    SCOPED_TRACE(timeScale);
    finished.clear();
    world.setTimeScale(timeScale);
    // Built on the first pass and used again on the second, so the second pass also shows that a
    // panel left in its out pose and deactivated can come in again. That reuse is why `finished`
    // is cleared on each pass.
    if (!panel) buildPanel(false);
    panel->setActive(true);
    motion->playIn();
    step(5);
    EXPECT_TRUE(motion->isPlaying()) << "on its way in, in unscaled time";
    ASSERT_TRUE(settle()) << "half a second of unscaled frames finishes it even while paused";
    EXPECT_EQ(motion->state(), State::AtRest);
    EXPECT_EQ(rect->offset, glm::vec2(0, 0));
    EXPECT_NEAR(buttonTopLeft().x, 100, 1e-3f) << "the panel's children are at their places";
    EXPECT_THAT(finished, testing::ElementsAre(Direction::In));

    motion->playOut();
    ASSERT_TRUE(settle());
    EXPECT_EQ(motion->state(), State::Out);
    EXPECT_FLOAT_EQ(rect->offset.x, 1920) << "off the right edge by the canvas width";
    step(10);
    EXPECT_FLOAT_EQ(rect->offset.x, 1920) << "and it stays there";
    EXPECT_GE(buttonTopLeft().x, 1920);
    EXPECT_THAT(finished, testing::ElementsAre(Direction::In, Direction::Out));
    panel->setActive(false);
  }
}

TEST_F(PanelMotionTest, ActivationBeforeInHoldsTheStartPose) {
  struct Case {
    const char* what;
    ui::Motion in;
    glm::vec2 offset;
    float scale, alpha;
  };
  // Both motions keep the slide's edge and the default Motion::scale. The expected scale of 0 in
  // the table therefore also pins that default.
  ui::Motion scale = slide(ui::Edge::Left);
  scale.kind = ui::MotionKind::Scale;
  ui::Motion fade = scale;
  fade.kind = ui::MotionKind::Fade;
  const Case cases[] = {
      {"from the left", slide(ui::Edge::Left), {-1920, 0}, 1, 1},
      {"from the top", slide(ui::Edge::Top), {0, -1080}, 1, 1},
      {"from the bottom", slide(ui::Edge::Bottom), {0, 1080}, 1, 1},
      {"scaled up from nothing", scale, {0, 0}, 0, 1},
      {"faded in", fade, {0, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world, input and UI system, so no pose or drawn quad carries over
    // from the case before.
    World w;
    engine::InputState in;
    in.windowSize = {1920, 1080};
    ui::UiSystem sys;
    w.provide<engine::InputState>(&in);
    w.addSystem(sys, engine::SystemSlot::Ui);
    Object* p = nullptr;
    w.addScene("S", [&](World& sceneWorld) {
      p = &sceneWorld.createObject("Panel", &canvas(sceneWorld));
      p->addComponent<ui::Rect>().stretch();
      p->addComponent<ui::Image>();
      p->addComponent<ui::PanelMotion>().in = c.in;
      p->setActive(false);
    });
    w.loadSceneNow(0);
    w.frame();
    p->setActive(true);
    // No playIn is called: activation alone must put the panel in its start pose, and five frames
    // must not move it from there.
    for (int i = 0; i < 5; ++i) w.frame();
    const auto* r = p->getComponent<ui::Rect>();
    EXPECT_EQ(r->offset, c.offset);
    EXPECT_EQ(r->scale, glm::vec2(c.scale, c.scale));
    const auto* group = p->getComponent<ui::OpacityGroup>();
    EXPECT_FLOAT_EQ(group ? group->alpha : 1.0f, c.alpha);
    EXPECT_FALSE(p->getComponent<ui::PanelMotion>()->isPlaying());
    // Never drawn at rest: the quad is off-screen, squashed to its centre, or transparent.
    const auto& v = sys.drawList().vertices;
    // Vertex 0 is the quad's top left and vertex 2 its bottom right. From the left, the right edge
    // lies at -1920 + 1920 = 0, which counts as off-screen. The faded panel still fills the screen
    // at full size, so it can pass only by having no vertices.
    const bool offScreen = !v.empty() && (v[2].position.x <= 0 || v[2].position.y <= 0 || v[0].position.y >= 1080);
    const bool squashed = !v.empty() && v[0].position == v[2].position;
    EXPECT_TRUE(v.empty() || offScreen || squashed);
  }
}

TEST_F(PanelMotionTest, DeactivationMidAnimationEndsItAndTheNextActivationWaitsAgain) {
  buildPanel(true);
  motion->playIn();
  step(10);
  ASSERT_TRUE(motion->isPlaying());
  const float midway = rect->offset.x;
  EXPECT_GT(midway, -1920.0f);
  panel->setActive(false);
  EXPECT_FALSE(motion->isPlaying());
  EXPECT_TRUE(finished.empty()) << "cut short, not finished";
  // Longer than the whole motion, so one that kept running while inactive would have finished by
  // now and left an entry in `finished`.
  step(40);
  panel->setActive(true);
  step(40);
  EXPECT_FALSE(motion->isPlaying()) << "not resumed";
  EXPECT_EQ(motion->state(), State::WaitingIn);
  EXPECT_FLOAT_EQ(rect->offset.x, -1920) << "back at the in start pose";
  EXPECT_TRUE(finished.empty());

  // The same for the way out.
  motion->showAtRest();
  // Cutting the way out short does not put the panel back at rest: the state goes straight to Out,
  // still without a finished callback.
  motion->playOut();
  step(10);
  panel->setActive(false);
  EXPECT_EQ(motion->state(), State::Out);
  EXPECT_TRUE(finished.empty());
}

TEST_F(PanelMotionTest, WaitingPanelStaysOffScreenWhenTheWindowWidens) {
  buildPanel(true);
  step(2);
  input.windowSize = {2400, 1080};  // a wider phone: the canvas is 2146.6 reference pixels wide
  step(2);
  // The scale is the square root of (2400/1920) x (1080/1080), or 1.118034. An offset left at
  // -1920 would let a strip about 226 reference pixels wide of the stretched panel show, so the
  // waiting pose has to follow the canvas width.
  EXPECT_NEAR(rect->offset.x, -2400 / 1.118034f, 0.05f);
  EXPECT_LE(buttonTopLeft().x + 200 * 1.118034f, 0.01f) << "no part of it shows";
}

TEST_F(PanelMotionTest, RequestsMadeWhileInactiveTakeEffectAtActivation) {
  buildPanel(false);
  motion->showAtRest();
  panel->setActive(true);
  step(3);
  EXPECT_EQ(motion->state(), State::AtRest);
  EXPECT_EQ(rect->offset, glm::vec2(0, 0));

  panel->setActive(false);
  motion->playIn();  // before the activation: plays from it
  panel->setActive(true);
  // Checked before any frame runs, so the pending request must be taken up by the activation
  // itself.
  EXPECT_TRUE(motion->isPlaying());
  ASSERT_TRUE(settle());
  EXPECT_EQ(rect->offset, glm::vec2(0, 0));

  // A panel built active whose builder asks for rest is shown at rest once enabled.
  World w;
  ui::PanelMotion* built = nullptr;
  // No UI system is added to this world, so reaching rest must not depend on one.
  w.addScene("S", [&](World& sceneWorld) {
    Object& p = sceneWorld.createObject("Panel", &canvas(sceneWorld));
    p.addComponent<ui::Rect>().stretch();
    built = &p.addComponent<ui::PanelMotion>();
    built->in = slide(ui::Edge::Left);
    built->showAtRest();
  });
  w.loadSceneNow(0);
  w.frame();
  EXPECT_EQ(built->state(), State::AtRest);
}

TEST_F(PanelMotionTest, ScaleAndFadeMotionsReachTheirPoses) {
  ui::Motion pop = slide(ui::Edge::Left);
  pop.kind = ui::MotionKind::Scale;
  pop.scale = 0.2f;
  ui::Motion fade = slide(ui::Edge::Left);
  fade.kind = ui::MotionKind::Fade;
  fade.easing = ui::Easing::Linear;
  buildPanel(true, pop, fade);
  motion->playIn();
  // playIn sets the start pose at once, before the first frame, so the panel cannot flash at full
  // size.
  EXPECT_FLOAT_EQ(rect->scale.x, 0.2f);
  ASSERT_TRUE(settle());
  EXPECT_FLOAT_EQ(rect->scale.x, 1);
  auto* group = panel->getComponent<ui::OpacityGroup>();
  ASSERT_NE(group, nullptr) << "made for the fade";
  EXPECT_FLOAT_EQ(group->alpha, 1);
  motion->playOut();
  step(15);  // a quarter second: half way, linearly
  // One frame is 1/30 of the fade, about 0.033, so a motion running a frame early or late would
  // miss this tolerance.
  EXPECT_NEAR(group->alpha, 0.5f, 0.02f);
  ASSERT_TRUE(settle());
  EXPECT_FLOAT_EQ(group->alpha, 0);
  // Faded out: neither drawn nor pressed.
  int presses = 0;
  button->object().addComponent<ui::Button>().onPress([&] { ++presses; });
  // The point lies inside the button, which spans 100 to 300 across and 100 to 200 down, and a
  // fade does not move it. Only the zero opacity can keep the press away.
  tap({150, 150});
  EXPECT_EQ(presses, 0);
}

TEST_F(PanelMotionTest, ZeroDurationJumpsAndFinishesAtOnce) {
  ui::Motion instant = slide(ui::Edge::Left);
  instant.duration = 0;
  buildPanel(true, instant, instant);
  // No frame runs between the calls and the checks, so both the end pose and the callback must
  // come from within playIn and playOut.
  motion->playIn();
  EXPECT_FALSE(motion->isPlaying());
  EXPECT_EQ(rect->offset, glm::vec2(0, 0));
  motion->playOut();
  EXPECT_FLOAT_EQ(rect->offset.x, -1920);
  EXPECT_THAT(finished, testing::ElementsAre(Direction::In, Direction::Out));
}

TEST(PanelEasing, EveryEasingRunsFromZeroToOne) {
  using ui::Easing;
  for (Easing e :
       {Easing::Linear, Easing::EaseInCubic, Easing::EaseOutCubic, Easing::EaseInOutCubic, Easing::EaseOutBack}) {
    EXPECT_NEAR(ui::ease(e, 0), 0, 1e-6f);
    EXPECT_NEAR(ui::ease(e, 1), 1, 1e-6f);
    EXPECT_NEAR(ui::ease(e, 2), 1, 1e-6f) << "held at the ends";
  }
  // Worked values: 0.5 cubed is 0.125, its mirror 1 - 0.125 is 0.875, and the first half of in-out
  // is 4 x 0.25 cubed = 0.0625.
  EXPECT_FLOAT_EQ(ui::ease(Easing::EaseInCubic, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(ui::ease(Easing::EaseOutCubic, 0.5f), 0.875f);
  EXPECT_FLOAT_EQ(ui::ease(Easing::EaseInOutCubic, 0.25f), 0.0625f);
  EXPECT_GT(ui::ease(Easing::EaseOutBack, 0.7f), 1.0f) << "overshoots before settling";
}

}  // namespace
