// The player's interface scale on the whole interface: applied as the game
// starts, again after each scene load and when the card asks; held to its
// range; and capped where the panels would no longer fit the window.
#include "scenes/InterfaceScale.h"

#include <gtest/gtest.h>

#include "core/PlayerOptions.h"
#include "engine/Object.h"
#include "engine/ui/Rect.h"
#include "host/GameHost.h"

namespace {

// A host whose two small scenes each have a canvas, with the kept scale.
class InterfaceScaleInGame : public testing::Test {
 protected:
  static void canvasScene(engine::World& w) {
    engine::Object& root = w.createObject("Canvas");
    root.addComponent<engine::ui::Canvas>();
    root.addComponent<engine::ui::Rect>();
  }
  host::GameHost host{host::HostOptions{.scenes = [](engine::World& w) {
    w.addScene("A", canvasScene);
    w.addScene("B", canvasScene);
    scenes::buildInterfaceScale(w);
  }}};
  engine::World& world = host.world();

  float canvasScale() {
    world.frame();
    const engine::Object* root = world.find("Canvas");
    return root ? root->getComponent<engine::ui::Canvas>()->scale() : -1;
  }
  void windowOf(float w, float h) { host.systems().input.windowSize = {w, h}; }
  void store(float scale) { host.store().setFloat(core::options::InterfaceScale.name, scale); }
};

TEST_F(InterfaceScaleInGame, TheStoredScaleIsHeldToItsRangeAndCappedToFit) {
  const struct {
    float stored;
    glm::vec2 window;
    float scale;  // reference pixels to window pixels
  } cases[] = {
      {1.0f, {1920, 1080}, 1.0f},  // as designed
      {1.1f, {1920, 1080}, 1.1f},
      {0.8f, {1920, 1080}, 0.8f},
      {0.5f, {1920, 1080}, 0.8f},        // held to 0.8
      {1.0f, {1280, 720}, 2.0f / 3.0f},  // the window's own scale
      {1.5f, {1280, 720}, 0.8f},         // capped: the canvas keeps 1600x900 on 1280x720
      {1.5f, {1920, 1080}, 1.2f},        // the same cap at any 16:9 size
      {0.8f, {1280, 720}, 0.8f * 2.0f / 3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " on " << c.window.x << "x" << c.window.y);
    store(c.stored);
    windowOf(c.window.x, c.window.y);
    world.loadSceneNow(0);
    EXPECT_NEAR(canvasScale(), c.scale, 1e-4f);
    const engine::Object* root = world.find("Canvas");
    ASSERT_NE(root, nullptr);
    const glm::vec2 canvas = root->getComponent<engine::ui::Canvas>()->size();
    EXPECT_GE(canvas.x, 1600 - 0.5f) << "a panel made for 1600x900 would not fit";
    EXPECT_GE(canvas.y, 900 - 0.5f);
  }
}

TEST_F(InterfaceScaleInGame, AppliedAtStartAfterASceneLoadAndWhenAsked) {
  windowOf(1920, 1080);
  store(0.9f);
  world.loadSceneNow(0);
  EXPECT_NEAR(canvasScale(), 0.9f, 1e-4f);

  store(1.1f);
  EXPECT_NEAR(canvasScale(), 0.9f, 1e-4f) << "read every frame, not when a scene starts";
  world.loadScene(1);
  world.frame();
  EXPECT_NEAR(canvasScale(), 1.1f, 1e-4f) << "not applied after the scene load";

  store(0.85f);
  auto* scale = world.find("InterfaceScale")->getComponent<scenes::InterfaceScale>();
  scale->Apply();
  EXPECT_NEAR(canvasScale(), 0.85f, 1e-4f);

  store(1.0f);
  world.recordEvent("option=InterfaceScale");  // as the options card announces its slider's change
  world.frame();
  EXPECT_NEAR(canvasScale(), 1.0f, 1e-4f) << "not applied when the card changed it";
  store(0.9f);
  world.recordEvent("option=ControlSize");
  world.frame();
  EXPECT_NEAR(canvasScale(), 1.0f, 1e-4f) << "applied for another option's change";
}

}  // namespace
