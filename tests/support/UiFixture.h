#pragma once
// A headless world with the interface system and a hand-filled InputState,
// at the 1920x1080 reference size unless a test changes it (scale 1: canvas
// units are window pixels).
#include <functional>

#include "engine/input/InputState.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelMotion.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldFixture.h"

namespace ui_testing {

namespace ui = engine::ui;

class UiFixture : public testing_support::WorldFixture {
 protected:
  UiFixture() {
    input.windowSize = {1920, 1080};
    world.provide<engine::InputState>(&input);
    world.addSystem(system, engine::SystemSlot::Ui);
  }

  // One frame, with this frame's pointer events written first.
  void frame(const std::function<void(engine::InputState&)>& events = {}) {
    input.beginFrame();
    if (events) events(input);
    step();
  }
  void down(std::int64_t id, glm::vec2 at) {
    frame([&](engine::InputState& in) { in.pointerDown(id, at); });
  }
  void move(std::int64_t id, glm::vec2 at) {
    frame([&](engine::InputState& in) { in.pointerMove(id, at); });
  }
  void up(std::int64_t id, glm::vec2 at) {
    frame([&](engine::InputState& in) { in.pointerUp(id, at); });
  }
  void tap(glm::vec2 at, std::int64_t id = 0) {
    down(id, at);
    up(id, at);
  }

  // An element under `parent` at a point anchor of the canvas (top left by default).
  static engine::Object& element(engine::World& w, engine::Object& parent, const char* name, glm::vec2 position,
                                 glm::vec2 size, glm::vec2 anchor = {0, 0}) {
    engine::Object& o = w.createObject(name, &parent);
    o.addComponent<ui::Rect>().anchorAt(anchor, position, size);
    return o;
  }
  static engine::Object& canvas(engine::World& w, const char* name = "Canvas") {
    engine::Object& c = w.createObject(name);
    c.addComponent<ui::Canvas>();
    return c;
  }

  engine::InputState input;
  ui::UiSystem system;
};

}  // namespace ui_testing
