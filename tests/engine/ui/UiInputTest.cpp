// Pointers reaching the interface's controls: presses, holds, drags, the
// topmost-element rule, groups, several pointers, and bindings by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/World.h"
#include "support/UiFixture.h"

namespace {

using namespace ui_testing;
using engine::Object;
using engine::World;

// A behaviour the bindings call by name.
struct UiProbe : engine::Behaviour {
  // Both operations raise hits, so it counts calls of either kind. Only HitWith writes lastArg,
  // which stays 0 on a probe that got nothing but Hit.
  int hits = 0;
  int lastArg = 0;
  void Hit() { ++hits; }
  void HitWith(std::int32_t n) {
    ++hits;
    lastArg = n;
  }
  // The binding strings in these tests, such as "UiProbe.HitWith(7)", are made of the class name
  // and operation names registered here, so a rename has to be made in both places.
  static void describe(engine::ClassBuilder<UiProbe>& c) {
    c.name("UiProbe");
    CURBSIDE_OPERATION(c, Hit);
    CURBSIDE_OPERATION(c, HitWith);
  }
};
CURBSIDE_REGISTER_CLASS(UiProbe)

class UiInput : public UiFixture {
 protected:
  // A button at (x, y) of the canvas, 200x100, counting its presses.
  ui::Button& button(World& w, Object& parent, const char* name, glm::vec2 at, int& presses) {
    Object& o = element(w, parent, name, at, {200, 100});
    o.addComponent<ui::Image>();
    auto& b = o.addComponent<ui::Button>();
    // The counter is captured by reference, so the caller's variable has to stay alive for as long
    // as the button can still be pressed.
    b.onPress([&presses] { ++presses; });
    return b;
  }
};

// The button spans x 100 to 300 and y 100 to 200, so (150, 150) and (160, 140) are inside and
// (600, 600) is outside. The four gestures share one running count: only the first and the last
// add to it, which takes it from 0 to 1 and then to 2.
TEST_F(UiInput, PressIsDeliveredOnceOnReleaseInsideAndNotWhenReleasedOutside) {
  int presses = 0;
  ui::Button* b = nullptr;
  build([&](World& w) { b = &button(w, canvas(w), "Play", {100, 100}, presses); });

  down(0, {150, 150});
  EXPECT_EQ(presses, 0) << "a press waits for the release";
  EXPECT_TRUE(b->held());
  up(0, {160, 140});
  EXPECT_EQ(presses, 1);
  EXPECT_FALSE(b->held());
  frame();
  frame();
  EXPECT_EQ(presses, 1) << "delivered once, not again on later frames";

  // Down inside, dragged out and released outside: no press.
  down(0, {150, 150});
  move(0, {600, 600});
  EXPECT_FALSE(b->held()) << "not held while the pointer is outside";
  up(0, {600, 600});
  EXPECT_EQ(presses, 1);

  // Down outside, released inside: the pointer did not go down on it.
  down(0, {600, 600});
  move(0, {150, 150});
  up(0, {150, 150});
  EXPECT_EQ(presses, 1);

  // Down and up within one frame still counts.
  frame([](engine::InputState& in) {
    in.pointerDown(0, {150, 150});
    in.pointerUp(0, {150, 150});
  });
  EXPECT_EQ(presses, 2);
}

// Each row switches off one condition and leaves the others on, so a failing row points at the
// condition that was ignored. The button's own flag is the first row; the rest act through a group
// on its parent panel.
TEST_F(UiInput, ControlsThatMayNotTakeThePressDoNothing) {
  struct Case {
    const char* what;
    bool buttonInteractable, groupInteractable, groupReceives;
    float groupAlpha;
  };
  const Case cases[] = {
      {"button not interactable", false, true, true, 1},
      {"under a group that is not interactable", true, false, true, 1},
      {"under a group that does not receive the pointer", true, true, false, 1},
      {"under a fully transparent group", true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every row gets its own world, input state and UI system, so no hold or press carries over
    // from the row before.
    World w;
    engine::InputState in;
    in.windowSize = {1920, 1080};
    ui::UiSystem sys;
    // The world is given a pointer to this input state, the same object the press lambda below
    // writes its events into.
    w.provide<engine::InputState>(&in);
    w.addSystem(sys, engine::SystemSlot::Ui);
    int presses = 0;
    ui::Button* b = nullptr;
    w.addScene("S", [&](World& sceneWorld) {
      Object& root = canvas(sceneWorld);
      Object& panel = element(sceneWorld, root, "Panel", {0, 0}, {800, 800});
      auto& group = panel.addComponent<ui::OpacityGroup>();
      group.interactable = c.groupInteractable;
      group.receivesPointer = c.groupReceives;
      group.alpha = c.groupAlpha;
      b = &button(sceneWorld, panel, "Button", {100, 100}, presses);
      b->interactable = c.buttonInteractable;
    });
    w.loadSceneNow(0);
    // One call is one frame: the input state begins the frame, takes a single down or up event,
    // and then the world runs with it.
    const auto press = [&](bool down) {
      in.beginFrame();
      if (down)
        in.pointerDown(0, {150, 150});
      else
        in.pointerUp(0, {150, 150});
      w.frame();
    };
    press(true);
    EXPECT_FALSE(b->held());
    press(false);
    EXPECT_EQ(presses, 0);
  }
}

// Lower spans x 100 to 300, y 100 to 200, and Upper x 150 to 350, y 120 to 220. That puts (200,
// 150) in both and (110, 110) in Lower alone.
TEST_F(UiInput, TopmostInteractableElementTakesThePress) {
  int below = 0, above = 0;
  ui::Button *lower = nullptr, *upper = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    lower = &button(w, root, "Lower", {100, 100}, below);
    upper = &button(w, root, "Upper", {150, 120}, above);  // later sibling: on top where they overlap
  });
  tap({200, 150});  // in both
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  tap({110, 110});  // only in the lower one
  EXPECT_EQ(below, 1);

  upper->interactable = false;  // a non-interactable one on top lets the press through
  tap({200, 150});
  EXPECT_EQ(below, 2);
  EXPECT_EQ(above, 1);
}

// Child has its parent's size and position, so it covers the parent fully and (420, 20) lies in
// both. Backdrop reaches from 0 to 300 on both axes: it hides Behind but ends short of Parent at x
// 400.
TEST_F(UiInput, ChildrenAreAboveTheirParentAndBlockingImagesStopPresses) {
  int parentPresses = 0, childPresses = 0, behindPresses = 0;
  Object* backdrop = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    button(w, root, "Behind", {0, 0}, behindPresses);
    auto& parent = button(w, root, "Parent", {400, 0}, parentPresses);
    button(w, parent.object(), "Child", {0, 0}, childPresses);  // the parent's top left corner
    backdrop = &element(w, root, "Backdrop", {0, 0}, {300, 300});
    // The backdrop has an image but no button, so it stops the tap without having any press of its
    // own to deliver.
    backdrop->addComponent<ui::Image>().blocksPointer = true;
  });
  tap({420, 20});
  EXPECT_EQ(childPresses, 1);
  EXPECT_EQ(parentPresses, 0);
  tap({50, 50});
  EXPECT_EQ(behindPresses, 0) << "the backdrop on top stops it";
  backdrop->setActive(false);
  tap({50, 50});
  EXPECT_EQ(behindPresses, 1) << "an inactive element is not hit";
}

// Each hold belongs to a pointer id. Releasing pointer 1 presses Brake and must leave both the
// hold and the count of Gas, held by pointer 2, as they were.
TEST_F(UiInput, TwoPointersHoldTwoButtonsAtOnce) {
  int gasPresses = 0, brakePresses = 0;
  ui::Button *gas = nullptr, *brake = nullptr;
  build([&](World& w) {
    Object& root = canvas(w);
    brake = &button(w, root, "Brake", {100, 800}, brakePresses);
    gas = &button(w, root, "Gas", {1600, 800}, gasPresses);
  });
  down(1, {150, 850});
  down(2, {1650, 850});
  EXPECT_TRUE(brake->held());
  EXPECT_TRUE(gas->held());
  step(3);  // held across frames with no events
  EXPECT_TRUE(brake->held());
  EXPECT_TRUE(gas->held());
  up(1, {150, 850});
  EXPECT_FALSE(brake->held());
  EXPECT_TRUE(gas->held()) << "the other finger still holds its button";
  EXPECT_EQ(brakePresses, 1);
  EXPECT_EQ(gasPresses, 0);
  up(2, {1650, 850});
  EXPECT_FALSE(gas->held());
  EXPECT_EQ(gasPresses, 1);
}

TEST_F(UiInput, HeldEndsWhenTheButtonStopsBeingInteractable) {
  int presses = 0;
  ui::Button* b = nullptr;
  build([&](World& w) { b = &button(w, canvas(w), "Gas", {100, 100}, presses); });
  down(0, {150, 150});
  ASSERT_TRUE(b->held());
  b->interactable = false;
  // A frame has to run between the two changes of the flag, so that the UI sees the button
  // switched off while the pointer is still down. Switching it on again afterwards does not bring
  // the hold back.
  frame();
  EXPECT_FALSE(b->held());
  b->interactable = true;
  up(0, {150, 150});
  EXPECT_EQ(presses, 0) << "the hold was given up; its release presses nothing";
}

// One tap runs the callback and both bindings. The binding without a target goes to the probe
// created first and to no other: if it reached every instance, second would count 2 hits instead
// of 1.
TEST_F(UiInput, BindingsRunByNameOnTheFirstInstanceOrOnTheirTarget) {
  UiProbe *first = nullptr, *second = nullptr;
  int presses = 0;
  build([&](World& w) {
    first = &w.createObject("First").addComponent<UiProbe>();
    second = &w.createObject("Second").addComponent<UiProbe>();
    auto& b = button(w, canvas(w), "Button", {100, 100}, presses);
    b.addBinding("UiProbe.Hit").addBinding("UiProbe.HitWith(7)", *second);
  });
  tap({150, 150});
  EXPECT_EQ(first->hits, 1);
  EXPECT_EQ(second->hits, 1);
  EXPECT_EQ(second->lastArg, 7);
  EXPECT_EQ(presses, 1);
}

// No scene is loaded and no frame is run, so the errors have to come from addBinding itself and
// not from a later press.
TEST_F(UiInput, BadBindingThrowsWhenAdded) {
  World w;
  Object& o = w.createObject("Button");
  o.addComponent<ui::Rect>();
  auto& b = o.addComponent<ui::Button>();
  auto& t = o.addComponent<ui::Toggle>();
  auto& probe = w.createObject("Probe").addComponent<UiProbe>();
  EXPECT_THROW(b.addBinding("NoSuchClass.Hit"), engine::ProgrammerError);
  EXPECT_THROW(b.addBinding("UiProbe.NoSuchOperation"), engine::ProgrammerError);
  // HitWith takes a std::int32_t, and "seven" cannot be read as one. The argument is checked along
  // with the names.
  EXPECT_THROW(b.addBinding("UiProbe.HitWith(seven)"), engine::ProgrammerError);
  EXPECT_THROW(t.addBinding("UiProbe.Missing"), engine::ProgrammerError);
  EXPECT_THROW(b.addBinding("PanelMotion.PlayIn", probe), engine::ProgrammerError)
      << "a target of another class than the binding's";
  // None of the four rejected bindings on the button was stored, so a caller that catches the
  // error still has an unchanged list.
  EXPECT_EQ(b.bindings().size(), 0u);
}

TEST_F(UiInput, ToggleFlipsOnReleaseInsideAndAnnouncesEachChangeOnce) {
  ui::Toggle* toggle = nullptr;
  Object* mark = nullptr;
  UiProbe* probe = nullptr;
  std::vector<bool> changes;
  build([&](World& w) {
    probe = &w.createObject("Probe").addComponent<UiProbe>();
    Object& o = element(w, canvas(w), "Sound", {100, 100}, {100, 100});
    toggle = &o.addComponent<ui::Toggle>();
    mark = &element(w, o, "Check", {0, 0}, {50, 50});
    toggle->checkmark = mark->ref();
    // The callback and the binding hang on the same event, which is why the probe's hits can be
    // compared with the recorded changes further down.
    toggle->onValueChanged([&](bool on) { changes.push_back(on); }).addBinding("UiProbe.Hit");
  });
  frame();
  EXPECT_FALSE(mark->activeSelf()) << "the checkmark is hidden while off";
  tap({150, 150});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(mark->activeSelf());
  toggle->setIsOn(true);  // the same value: no event
  tap({150, 150});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_THAT(changes, testing::ElementsAre(true, false));
  // Two changes so far, on and then off, gave two hits. The setIsOn call with an equal value
  // reached neither the callback nor the binding.
  EXPECT_EQ(probe->hits, 2);

  // Written by name: announced in the next input phase, once.
  engine::setField(*toggle, "isOn", engine::FieldValue(true));
  frame();
  frame();
  EXPECT_THAT(changes, testing::ElementsAre(true, false, true));
  EXPECT_TRUE(mark->activeSelf());
}

// A test calls buildSlider first: until then slider and fill are null. After that, changes holds
// the announced values in order.
class UiSlider : public UiFixture {
 protected:
  // A 1000-wide slider from x = 100: the value follows x - 100 over 1000.
  void buildSlider(float min, float max, bool whole) {
    build([&, min, max, whole](World& w) {
      Object& o = element(w, canvas(w), "Volume", {100, 100}, {1000, 50});
      slider = &o.addComponent<ui::Slider>();
      slider->setRange(min, max);
      slider->setWholeNumbers(whole);
      // The fill is stretched over the slider, and the tests then read its anchorMax.x as the
      // filled fraction, from 0 to 1.
      fill = &element(w, o, "Fill", {0, 0}, {0, 0}).getComponent<ui::Rect>()->stretch();
      slider->fillRect = fill->refAs(fill);
      slider->onValueChanged([this](float v) { changes.push_back(v); });
    });
    // Whatever was announced during the build is dropped, so the tests see only the changes they
    // cause themselves.
    changes.clear();
  }
  ui::Slider* slider = nullptr;
  ui::Rect* fill = nullptr;
  std::vector<float> changes;
};

TEST_F(UiSlider, DragAcrossFramesAnnouncesEachChangeOnceAndClampsAtMax) {
  buildSlider(0, 10, false);
  // The press alone already sets the value, before any move: (300 - 100) / 1000 = 0.2, and 0.2 of
  // 0..10 is 2.
  down(0, {300, 120});  // 0.2 of the way
  EXPECT_THAT(changes, testing::ElementsAre(testing::FloatEq(2)));
  move(0, {300, 400});  // the same x (off the rect vertically still drags): no change
  move(0, {600, 120});
  move(0, {1100, 120});  // the right end
  move(0, {1500, 120});  // past it: clamped to the same max, no new event
  up(0, {1500, 120});
  // Five pointer positions give three events. x = 600 gives 5 and x = 1100 gives 10, while x =
  // 1500 would give 14 and is held at 10.
  EXPECT_THAT(changes, testing::ElementsAre(testing::FloatEq(2), testing::FloatEq(5), testing::FloatEq(10)));
  EXPECT_FLOAT_EQ(slider->value(), 10);

  slider->setValue(10);  // the same value
  slider->setValue(25);  // clamped to the same max
  EXPECT_EQ(changes.size(), 3u);
  // NaN becomes 0, the low end of this range. The value was 10, so this counts as one more change.
  slider->setValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_EQ(changes.size(), 4u);
  // The fill's anchor is read after a frame has run with the new value.
  frame();
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.0f) << "the fill follows the value";
}

TEST_F(UiSlider, WholeNumbersRoundAndValuesWrittenByNameAreClamped) {
  buildSlider(1, 5, true);
  down(0, {420, 120});  // 0.32 of 1..5 = 2.28 -> 2
  move(0, {440, 120});  // 2.36 -> still 2
  up(0, {440, 120});
  EXPECT_THAT(changes, testing::ElementsAre(testing::FloatEq(2)));
  // After the next frame the 40 has become 5, the top of the range, and the event carries 5 as
  // well. The frame after that must not announce it again.
  engine::setField(*slider, "value", engine::FieldValue(40.0f));
  frame();
  EXPECT_FLOAT_EQ(slider->value(), 5);
  EXPECT_THAT(changes, testing::ElementsAre(testing::FloatEq(2), testing::FloatEq(5)));
  frame();
  EXPECT_EQ(changes.size(), 2u);
  frame();
  // The fraction is measured from the minimum: (5 - 1) / (5 - 1) = 1, a full bar.
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);
}

// Pointer 1 goes down at x = 300 and sets 2. Pointer 2 at x = 900 would set 8 if it were obeyed.
// Pointer 1 moving on to x = 400 gives 3, so the other finger has not broken its drag.
TEST_F(UiSlider, OnlyThePointerThatWentDownOnItDragsIt) {
  buildSlider(0, 10, false);
  down(1, {300, 120});
  down(2, {1500, 800});  // a second finger elsewhere
  move(2, {900, 120});   // over the slider, but it did not go down on it
  EXPECT_FLOAT_EQ(slider->value(), 2);
  move(1, {400, 120});
  EXPECT_FLOAT_EQ(slider->value(), 3);
}

}  // namespace
